#pragma once

#include <functional>
#include <memory>

// A dialog opened now and then, made the first time it is asked for rather
// than at start, so that the day book shows sooner. Copies share the one
// dialog; the main window, its parent, owns it once made.
template <class T> class TDiferido
{
public:
    TDiferido& operator=(std::function<T*()> hacer)
    {
        estado_->hacer = std::move(hacer);
        return *this;
    }

    T* get() const
    {
        if (!estado_->hecho && estado_->hacer) estado_->hecho = estado_->hacer();
        return estado_->hecho;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return estado_->hecho || estado_->hacer; }

private:
    struct Estado
    {
        std::function<T*()> hacer;
        T* hecho = nullptr;
    };
    std::shared_ptr<Estado> estado_ = std::make_shared<Estado>();
};

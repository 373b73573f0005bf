#pragma once

#include <QByteArrayView>
#include <QString>
#include <array>
#include <optional>

// The 8-bit character set named by a table's header (437, 850, 1252): text
// and memo bytes are decoded with it. Own tables rather than a converter
// library, so the decoding does not depend on how Qt was built.
class PaginaDeCodigos
{
public:
    // Empty when the number is not one this reader knows.
    static std::optional<PaginaDeCodigos> Para(int numero);

    int Numero() const { return numero_; }
    QString Decodificar(QByteArrayView bytes) const;

private:
    PaginaDeCodigos(int numero, const std::array<char16_t, 128>& altos)
        : numero_(numero), altos_(&altos)
    {
    }

    int numero_;
    const std::array<char16_t, 128>* altos_; // characters of bytes 128 to 255
};

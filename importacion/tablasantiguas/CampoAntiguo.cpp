#include "CampoAntiguo.h"

bool CampoAntiguo::EsDeMemos() const
{
    switch (tipo) {
    case TipoDeCampoAntiguo::Memo:
    case TipoDeCampoAntiguo::MemoConFormato:
    case TipoDeCampoAntiguo::Binario:
    case TipoDeCampoAntiguo::Ole:
    case TipoDeCampoAntiguo::Grafico:
        return true;
    default:
        return false;
    }
}

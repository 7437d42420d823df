#include "shell/cifras.h"

namespace qolta::cifras {

Tipo TipoGuardado(QStringView texto) {
    if (texto == u"NG") return Tipo::NetoGravado;
    if (texto == u"EX") return Tipo::Exento;
    if (texto == u"RET") return Tipo::Retencion;
    if (texto == u"PER") return Tipo::PercepcionIB;
    if (texto == u"PIV") return Tipo::PercepcionIVA;
    return Tipo::Otro;
}

}  // namespace qolta::cifras

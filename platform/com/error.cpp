/*
 * Builds the platform's one exception type, holds the default texts for its error numbers, and
 * raises it. The text for what() is formatted once, at construction; the With members never change
 * an error but return a new one, carrying the system code across. Raise fills an empty description
 * from DefaultDescription before throwing.
 */
#include "com/error.h"

#include "com/errors.h"

#include <QHash>

namespace com {

Error::Error(std::int32_t number, QString description, QString source)
    : number_(number), description_(std::move(description)), source_(std::move(source)) {
    // Kept in a std::string member so the pointer what() returns lives as long as the error; 3021
    // with source "Recordset" reads as its description, then "(3021) [Recordset]". The system code
    // is not part of the text.
    what_ = QStringLiteral("%1 (%2) [%3]").arg(description_).arg(number_).arg(source_).toStdString();
}

// Goes through the constructor so that what() shows the new source; the constructor sets the
// system code to 0, so WithSystemCode puts it back.
Error Error::WithSource(const QString& source) const { return Error(number_, description_, source).WithSystemCode(systemCode_); }

Error Error::WithSourceSuffix(const QString& suffix) const {
    // With source "Grid" and suffix ".Fill" the new source is "Grid.Fill"; the system code is
    // carried over as in WithSource.
    return Error(number_, description_, source_ + suffix).WithSystemCode(systemCode_);
}

Error Error::WithSystemCode(int code) const {
    // The copy keeps the description, the source and the formatted text; only the code changes,
    // since the text does not include it.
    Error e(*this);
    e.systemCode_ = code;
    return e;
}

QString DefaultDescription(std::int32_t number) {
    using namespace err;
    // Built on the first call only. Numbers with no entry here, such as DllNotFound or the
    // vbObjectError-based ones, get an empty QString from value().
    static const QHash<std::int32_t, QString> texts = {
        {InvalidProcedureCall, QStringLiteral("Llamada a procedimiento o argumento no válido")},
        {Overflow, QStringLiteral("Desbordamiento")},
        {OutOfMemory, QStringLiteral("Memoria insuficiente")},
        {SubscriptOutOfRange, QStringLiteral("El subíndice está fuera del intervalo")},
        {DivisionByZero, QStringLiteral("División por cero")},
        {TypeMismatch, QStringLiteral("No coinciden los tipos")},
        {BadFileNameOrNumber, QStringLiteral("Nombre o número de archivo incorrecto")},
        {FileNotFound, QStringLiteral("No se encontró el archivo")},
        {FileAlreadyExists, QStringLiteral("El archivo ya existe")},
        {PermissionDenied, QStringLiteral("Permiso denegado")},
        {PathFileAccessError, QStringLiteral("Error de acceso a ruta o archivo")},
        {DiskFull, QStringLiteral("No queda espacio en el disco.")},
        {DeviceIOError, QStringLiteral("Error de E/S de dispositivo")},
        {PathNotFound, QStringLiteral("No se encontró la ruta de acceso")},
        {ObjectVariableNotSet, QStringLiteral("Variable de objeto o bloque With no establecido")},
        {InvalidUseOfNull, QStringLiteral("Uso no válido de Null")},
        {BadFileFormat, QStringLiteral("Formato de archivo no válido")},
        {InvalidPropertyValue, QStringLiteral("El valor de la propiedad no es válido")},
        {ObjectRequired, QStringLiteral("Se requiere un objeto")},
        {InvalidPicture, QStringLiteral("La imagen no es válida")},
        {CantCreateObject, QStringLiteral("El componente ActiveX no puede crear el objeto")},
        {NoSuchMember, QStringLiteral("El objeto no admite esta propiedad o método")},
        {PrinterError, QStringLiteral("Error de impresora")},
        {CancelError, QStringLiteral("Se seleccionó Cancelar.")},
        {NoCurrentRecord, QStringLiteral("BOF o EOF es True, o el registro actual se eliminó. La operación solicitada requiere un registro actual.")},
        {DuplicateKey, QStringLiteral("Valor duplicado en el índice, clave principal o relación.")},
        {InvalidArgument, QStringLiteral("Los argumentos son incorrectos, están fuera del intervalo permitido o están en conflicto con otros.")},
        {OperationNotAllowed, QStringLiteral("La operación no se permite en este contexto.")},
        {NotSupported, QStringLiteral("El objeto o el proveedor no pueden realizar la operación solicitada.")},
        {InTransaction, QStringLiteral("No se puede cerrar explícitamente el objeto Connection mientras está en una transacción.")},
        {ItemNotFound, QStringLiteral("No se encontró el elemento en la colección que corresponde al nombre o al ordinal solicitado.")},
        {ObjectClosed, QStringLiteral("No se permite la operación cuando el objeto está cerrado.")},
        {ObjectOpen, QStringLiteral("No se permite la operación cuando el objeto está abierto.")},
        {ProviderNotFound, QStringLiteral("No se encuentra el proveedor. Es posible que no esté instalado correctamente.")},
        {ConnectionInvalid, QStringLiteral("La conexión no se puede usar para realizar esta operación. Está cerrada o no es válida en este contexto.")},
        {XACT_E_NOTRANSACTION, QStringLiteral("No hay ninguna transacción activa.")},
    };
    return texts.value(number);
}

void Raise(std::int32_t number, const QString& source, const QString& description) {
    // When the description is empty, the default one is used; if the number has no default either,
    // the error is thrown with an empty description.
    throw Error(number, description.isEmpty() ? DefaultDescription(number) : description, source);
}

}  // namespace com

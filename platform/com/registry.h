#pragma once
// Component registry: the libraries register their public classes under a
// ProgID ("Pelmora.ActividadesABM") and a fixed class identifier text
// ("{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"); CreateObject makes a fresh
// instance that lives for one operation. Names are found without regard to case.

#include "com/error.h"
#include "com/errors.h"

#include <QString>
#include <functional>
#include <memory>

namespace com {

// Base of every creatable class.
class Object {
public:
    virtual ~Object() = default;
};

using Factory = std::function<std::unique_ptr<Object>()>;

void RegisterClass(const QString& progId, const QString& classId, Factory factory);
bool IsRegistered(const QString& progIdOrClassId);

// Error 429 when nothing is registered under the name.
std::unique_ptr<Object> CreateObject(const QString& progIdOrClassId);

// Error 13 when the registered class is not a T.
template <class T>
std::unique_ptr<T> CreateObject(const QString& progIdOrClassId) {
    std::unique_ptr<Object> o = CreateObject(progIdOrClassId);
    T* typed = dynamic_cast<T*>(o.get());
    if (!typed) Raise(err::TypeMismatch);
    o.release();
    return std::unique_ptr<T>(typed);
}

// Registers a class from a static object in the library that defines it.
struct ClassRegistration {
    ClassRegistration(const QString& progId, const QString& classId, Factory factory) {
        RegisterClass(progId, classId, std::move(factory));
    }
};

}  // namespace com

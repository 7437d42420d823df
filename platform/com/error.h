#pragma once
// The one exception type of the platform and the program: a component error
// with its 32-bit number, description and source, as callers test them.

#include <QString>
#include <cstdint>
#include <exception>
#include <string>

namespace com {

class Error : public std::exception {
public:
    Error(std::int32_t number, QString description, QString source = {});

    std::int32_t Number() const noexcept { return number_; }
    const QString& Description() const noexcept { return description_; }
    const QString& Source() const noexcept { return source_; }
    // The system's error code (errno) that a condition of the machine was
    // raised for (com/sistema.h), kept so that a caller can tell it of the
    // file the user knows; 0 for any other error.
    int SystemCode() const noexcept { return systemCode_; }
    Error WithSystemCode(int code) const;

    // The same error with another source ("replace the source").
    Error WithSource(const QString& source) const;
    // The same error with a suffix appended to its source (a member re-raising
    // with its own tag).
    Error WithSourceSuffix(const QString& suffix) const;

    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::int32_t number_;
    QString description_;
    QString source_;
    int systemCode_ = 0;
    std::string what_;
};

// The description the platform gives for its own error numbers ("" when unknown).
QString DefaultDescription(std::int32_t number);

[[noreturn]] void Raise(std::int32_t number, const QString& source = {}, const QString& description = {});

}  // namespace com

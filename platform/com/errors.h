#pragma once
// Error numbers of the platform that the program and its libraries raise or
// handle. Numbers are the 32-bit values a caller compares against.

#include <cstdint>

namespace com::err {

constexpr std::int32_t vbObjectError = static_cast<std::int32_t>(0x80040000u);

// Run-time errors.
constexpr std::int32_t InvalidProcedureCall = 5;     // argument not valid for the call
constexpr std::int32_t Overflow = 6;                 // value out of range of the target type
constexpr std::int32_t OutOfMemory = 7;              // out of memory
constexpr std::int32_t SubscriptOutOfRange = 9;      // index outside an array or collection
constexpr std::int32_t DivisionByZero = 11;          // division by zero
constexpr std::int32_t TypeMismatch = 13;            // value cannot be converted to the type asked for
constexpr std::int32_t DllNotFound = 48;             // a library the program uses cannot be loaded
constexpr std::int32_t BadFileNameOrNumber = 52;     // file name not valid
constexpr std::int32_t FileNotFound = 53;            // file not found
constexpr std::int32_t DeviceIOError = 57;           // device input/output error
constexpr std::int32_t FileAlreadyExists = 58;       // target file exists
constexpr std::int32_t DiskFull = 61;                // no room left on the disk
constexpr std::int32_t InputPastEnd = 62;            // read past the end of a file
constexpr std::int32_t DeviceUnavailable = 68;       // device not available
constexpr std::int32_t DiskNotReady = 71;            // disk not ready
constexpr std::int32_t PermissionDenied = 70;        // file or folder cannot be accessed
constexpr std::int32_t PathFileAccessError = 75;     // path or file cannot be accessed
constexpr std::int32_t PathNotFound = 76;            // folder not found
constexpr std::int32_t ObjectVariableNotSet = 91;    // object not set (Nothing)
constexpr std::int32_t InvalidUseOfNull = 94;        // Null where a value is required
constexpr std::int32_t BadFileFormat = 321;          // a file whose content is not in the form expected
constexpr std::int32_t InvalidPropertyValue = 380;   // a value the property does not take
constexpr std::int32_t InvalidPropertyArrayIndex = 381;  // index outside a property array
constexpr std::int32_t ObjectRequired = 424;         // an object is needed where none was given
constexpr std::int32_t InvalidPicture = 481;         // a file that is not a picture
constexpr std::int32_t CantCreateObject = 429;       // component cannot be created (unknown ProgID/class id)
constexpr std::int32_t NoSuchMember = 438;           // object does not support the member
constexpr std::int32_t PrinterError = 482;           // printer error
constexpr std::int32_t PortAlreadyOpen = 8005;       // communications port already open
constexpr std::int32_t CancelError = 32755;          // common dialog cancelled
constexpr std::int32_t NoPrinterInstalled = 20526;   // no printer installed (report engine)

// Database access layer.
constexpr std::int32_t UpdateWithoutEdit = 3020;     // update or cancel without AddNew or Edit
constexpr std::int32_t NoCurrentRecord = 3021;       // BOF or EOF is true, or the record was deleted
constexpr std::int32_t DuplicateKey = 3022;          // duplicate value in a key or unique index
constexpr std::int32_t InvalidArgument = 3001;       // argument of the wrong type, out of range or conflicting
constexpr std::int32_t DatabaseDamaged = 3049;      // the file is damaged, or no database at all
constexpr std::int32_t ExpressionSyntax = 3077;      // syntax error in an expression
constexpr std::int32_t InvalidValue = 3491;          // a value not suited to the variable
constexpr std::int32_t OperationNotAllowed = 3219;   // operation not allowed in this context
constexpr std::int32_t NotSupported = 3251;          // the object or provider does not support the operation
constexpr std::int32_t InTransaction = 3246;         // connection cannot be closed inside a transaction
constexpr std::int32_t ItemNotFound = 3265;          // item not found in the collection (name or ordinal)
constexpr std::int32_t ObjectClosed = 3704;          // operation not allowed when the object is closed
constexpr std::int32_t ObjectOpen = 3705;            // operation not allowed when the object is open
constexpr std::int32_t ProviderNotFound = 3706;      // provider cannot be found
constexpr std::int32_t ConnectionInvalid = 3709;     // connection closed or invalid for the operation

constexpr std::int32_t E_FAIL = static_cast<std::int32_t>(0x80004005u);           // engine failure: constraint, file, lock, format
constexpr std::int32_t E_UNEXPECTED = static_cast<std::int32_t>(0x8000FFFFu);     // report engine: template query without rows
constexpr std::int32_t DB_E_NOTABLE = static_cast<std::int32_t>(0x80040E37u);     // table or query not found
constexpr std::int32_t DB_E_ERRORSINCOMMAND = static_cast<std::int32_t>(0x80040E14u); // SQL syntax error or statement refused
constexpr std::int32_t DB_E_PARAMNOTOPTIONAL = static_cast<std::int32_t>(0x80040E10u); // unknown name in the statement (no value given)
constexpr std::int32_t DB_E_CANTCONVERTVALUE = static_cast<std::int32_t>(0x80040E07u); // data type mismatch in an expression
constexpr std::int32_t DB_E_DUPLICATECOLUMNID = static_cast<std::int32_t>(0x80040E3Eu); // column already exists
constexpr std::int32_t DB_SEC_E_AUTH_FAILED = static_cast<std::int32_t>(0x80040E4Du);  // not a valid database password
constexpr std::int32_t XACT_E_NOTRANSACTION = static_cast<std::int32_t>(0x8004D00Eu);  // commit or rollback without a transaction

// User errors of the program's libraries and controls.
constexpr std::int32_t SinRegistros = vbObjectError + 1512;       // grid filler: no rows; voucher rules: duplicate number
constexpr std::int32_t FechaFueraDePeriodo = vbObjectError + 1514;  // voucher date outside the company period
constexpr std::int32_t LineaFueraDeFormato = vbObjectError + 1516;  // tax-file writer: a line would not match its layout
constexpr std::int32_t RenglonesRechazados = vbObjectError + 1530;  // tax-file writer: malformed lines, no file written
constexpr std::int32_t DestinoVedado = vbObjectError + 1532;        // a file never written (a database, a file open): nothing written
constexpr std::int32_t ImpresoraQuitada = vbObjectError + 1534;     // the chosen printer is gone from the running print service
constexpr std::int32_t ArchivoReemplazado = vbObjectError + 1536;   // the open database file was replaced under it by another program: nothing written
constexpr std::int32_t GridListFillStop = vbObjectError + 8208;   // grid control: a value-list fill stops here
constexpr std::int32_t GridRowBeyondLast = vbObjectError + 8214;  // grid control: a row past the last

}  // namespace com::err

/*
 * Declares the layer's enumerations with fixed numbers that the code stores, compares and tests as
 * bits.
 */
#pragma once
// Enumerations of the database layer, with the platform's numbers.

namespace ado {

// Connection starts at adUseServer.
enum CursorLocationEnum { adUseNone = 1, adUseServer = 2, adUseClient = 3 };
enum CursorTypeEnum { adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockTypeEnum {
    adLockUnspecified = -1,
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4
};
// Run tests adCmdTable and adCmdText as bits. adCmdTableDirect shares neither bit, so Command maps
// it to adCmdTable.
enum CommandTypeEnum {
    adCmdUnspecified = -1,
    adCmdText = 1,
    adCmdTable = 2,
    adCmdStoredProc = 4,
    adCmdUnknown = 8,
    adCmdTableDirect = 512
};
enum ExecuteOptionEnum { adExecuteNoRecords = 128 };
// Connection::State returns only these two values.
enum ObjectStateEnum { adStateClosed = 0, adStateOpen = 1 };
enum EditModeEnum { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };
enum GetRowsOptionEnum { adGetRowsRest = -1 };
enum DataTypeEnum {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBoolean = 11,
    adVariant = 12,
    adDecimal = 14,
    adUnsignedTinyInt = 17,
    adBigInt = 20,
    adBinary = 128,
    adWChar = 130,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adLongVarBinary = 205
};
enum ColumnAttributesEnum { adColFixed = 1, adColNullable = 2 };

}  // namespace ado

// Opens a plain database file, writes in a transaction large enough that
// SQLite moves pages into the file before the commit (its journal then holds
// the pages it replaced), says "listo" on standard output and waits with the
// transaction open until it is killed: the state a program killed in the
// middle of a save leaves behind.
//   transaccion_sin_fin <database file>
#include <sqlite3.h>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: transaccion_sin_fin <base>\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }
    const char* sql =
        "PRAGMA cache_size = 4;"
        "BEGIN;"
        "CREATE TABLE relleno (n INTEGER, b BLOB);"
        "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 400)"
        "  INSERT INTO relleno SELECT n, randomblob(3000) FROM c;"
        "UPDATE relleno SET b = randomblob(2000) WHERE n % 3 = 0;";
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error);
        return 1;
    }
    std::printf("listo\n");
    std::fflush(stdout);
    for (;;) pause();
}

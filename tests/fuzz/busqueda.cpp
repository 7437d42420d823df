// Typed search texts reach SQL inside literals and LIKE patterns: whatever
// is typed, the statement keeps its shape, finds the text as it stands, and
// the LIKE matcher answers without running away; typed as a figure, it is
// read as the figure meant or not at all.
#include "entradas.h"

#include "ado/connection.h"
#include "ado/funciones.h"
#include "ado/jetsql.h"
#include "ado/lector.h"
#include "ado/parameters.h"
#include "ado/recordset.h"
#include "ado/catalog.h"
#include "com/error.h"
#include "locale/separadores.h"

#include <QRegularExpression>

#include <QTemporaryDir>

namespace fuzz {
namespace {

// One database for the whole run, closed before its folder goes.
struct BaseDeLaCorrida {
    QTemporaryDir carpeta;
    ado::Connection cn;
};

ado::Connection& Base() {
    static BaseDeLaCorrida base;
    ado::Connection& cn = base.cn;
    if (cn.State() != ado::adStateOpen) {
        FUZZ_EXIGIR(base.carpeta.isValid());
        const QString ruta = base.carpeta.filePath(QStringLiteral("busqueda.mdb"));
        adox::Catalog().Create(ado::BuildConnectionString(QString(), ruta, QString()));
        cn.Open(ruta);
        cn.Execute(QStringLiteral("CREATE TABLE t (nombre TEXT(255))"));
    }
    return cn;
}

}  // namespace

int ProbarBusqueda(const std::uint8_t* datos, std::size_t largo) {
    if (largo < 1) return 0;
    // The first byte chooses the LIKE's wildcards and the escape; the rest is
    // the typed text, then after a NUL a pattern for the matcher.
    const std::uint8_t modo = datos[0];
    const QByteArray resto(reinterpret_cast<const char*>(datos + 1), qsizetype(largo - 1));
    const qsizetype corte = resto.indexOf('\0');
    QString texto = QString::fromUtf8(corte < 0 ? resto : resto.left(corte)).left(120);
    const QString patron = corte < 0 ? QString() : QString::fromUtf8(resto.mid(corte + 1)).left(200);

    // The matcher: any pattern, any text, with or without an escape.
    const QChar escape = (modo & 4) ? QChar(ado::jet::kLikeEscape) : QChar();
    ado::detail::LikeMatch(patron, texto, escape);
    ado::detail::LikeMatch(texto, patron, escape);
    if (!(modo & 4)) FUZZ_EXIGIR(ado::detail::LikeMatch(QStringLiteral("%"), texto));

    // A NUL is left out of literals; the column keeps no more than its width.
    // A cut through a surrogate pair is no text anyone types: it goes whole.
    texto.remove(QChar(0));
    if (!texto.isEmpty() && texto.back().isHighSurrogate()) texto.chop(1);
    // The same text typed as a figure into a cell: read as the lenient
    // reading reads it, or as thousands typed with the decimal key (groups
    // of three between the separators, one or two decimals), or not at all.
    loc::SetDecimalSeparator(QStringLiteral(","));
    loc::SetThousandsSeparator(QStringLiteral("."));
    if (const auto cifra = loc::ReadTypedNumber(texto)) {
        static const QRegularExpression miles(QStringLiteral("^[-+$\\s]*[0-9]{1,3}(,[0-9]{3})+,[0-9]{1,2}$"));
        if (const auto llana = loc::ParseNumber(texto)) {
            FUZZ_EXIGIR(*llana == *cifra);
        } else {
            const QString t = texto.trimmed();
            FUZZ_EXIGIR(miles.match(t).hasMatch());
            QString sinMiles = t;
            const qsizetype ultima = sinMiles.lastIndexOf(u',');
            sinMiles = sinMiles.left(ultima).remove(u',') + sinMiles.mid(ultima);
            const auto esperada = loc::ParseNumber(sinMiles);
            FUZZ_EXIGIR(esperada && *esperada == *cifra);
        }
    }

    ado::Connection& cn = Base();
    cn.Execute(QStringLiteral("DELETE * FROM t"));
    cn.Execute(QStringLiteral("INSERT INTO t (nombre) VALUES (") + ado::jet::TextLiteral(texto) + QLatin1Char(')'));
    ado::Recordset rs = cn.Execute(QStringLiteral("SELECT nombre, ") + ado::jet::TextLiteral(texto) + QStringLiteral(" AS eco FROM t"));
    FUZZ_EXIGIR(!rs.Eof());
    FUZZ_EXIGIR(rs(QStringLiteral("nombre")).Value().ToText() == texto);
    FUZZ_EXIGIR(rs(QStringLiteral("eco")).Value().ToText() == texto);

    // The typed text is found as it stands, its own % and _ included.
    const QString condicion = ado::jet::LikeCondition(texto, modo & 1, modo & 2);
    ado::Recordset hallados = cn.Execute(QStringLiteral("SELECT count(*) AS n FROM t WHERE nombre") + condicion);
    FUZZ_EXIGIR(hallados(QStringLiteral("n")).Value().CLng() == 1);
    ado::jet::Translate(QStringLiteral("SELECT * FROM t WHERE nombre") + condicion + QStringLiteral(" ORDER BY nombre"));

    // The typed text as a bound LIKE pattern, stays a value and finds what
    // the matcher finds, whether or not the statement was rewritten so that
    // an index can serve it.
    ado::Parameters valores;
    valores.Append(QStringLiteral("P"), com::Variant(texto));
    int filas = 0;
    for (ado::Lector l(cn, QStringLiteral("SELECT nombre FROM t WHERE nombre LIKE :P"), valores); !l.Eof(); l.MoveNext()) ++filas;
    FUZZ_EXIGIR(filas == (ado::detail::LikeMatch(texto, texto) ? 1 : 0));
    return 0;
}

}  // namespace fuzz

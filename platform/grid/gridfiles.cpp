// The grid's files: "|"-separated text (save and load) and the spreadsheet.

#include "ado/archivos.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/rutadeescritura.h"
#include "com/sistema.h"
#include "grid/grilla.h"
#include "grid/gridview.h"
#include "locale/separadores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace grid {
namespace {

const QString kSource = QStringLiteral("Grilla");
constexpr QChar kEscape = QLatin1Char('\\');

void CheckFolder(const QString& fileName) {
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || info.fileName().isEmpty())
        com::Raise(com::err::BadFileNameOrNumber, kSource);
    if (!info.absoluteDir().exists()) com::RaiseSistema(ENOENT, info.absolutePath(), com::Operacion::EscribirEnCarpeta, kSource);
}

// A file written whole or not at all: it is written under a name of its own
// beside the target, which it replaces in one rename once it is on the disk.
// A failure (a full disk, a read-only folder, a folder gone) leaves the
// earlier file of that name as it was, no temporary file behind, and is
// told as the machine's condition naming the target, never the temporary
// name nor the system's own text. A target that is a symbolic link stays
// one: the file it leads to is replaced.
class WholeFile {
public:
    explicit WholeFile(const QString& fileName) : fileName_(fileName) {
        // Where the system puts that name, links followed as it follows them.
        target_ = QFile::encodeName(com::RutaDeEscritura(fileName));
        temporary_ = target_ + ".XXXXXX";
        fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
        if (fd_ < 0) com::RaiseSistema(errno, fileName_, com::Operacion::Crear, kSource);
        // A file it replaces keeps its mode; a new one gets the usual one.
        struct stat st;
        mode_t mode;
        if (::stat(target_.constData(), &st) == 0) {
            mode = st.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::fchmod(fd_, mode);
    }
    ~WholeFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!done_) ::unlink(temporary_.constData());
    }
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    const QByteArray& TemporaryName() const { return temporary_; }

    // Writes all the bytes; the system's error code, 0 when written.
    int Write(const QByteArray& bytes) {
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t w = ::write(fd_, bytes.constData() + done, std::size_t(bytes.size() - done));
            if (w > 0) done += w;
            else if (w == 0) return ENOSPC;
            else if (errno != EINTR) return errno;
        }
        return 0;
    }

    // Puts the file in place once written (`error` 0), else raises what
    // stopped the writing: a full disk when the disk has no room left for
    // it, the device's when there is no other cause (kUnknown).
    static constexpr int kUnknown = -1;
    void Replace(int error) {
        if (error == 0 && ::fsync(fd_) != 0) error = errno;
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && error == 0) error = errno;
        if (error == 0 && ::rename(temporary_.constData(), target_.constData()) != 0) error = errno;
        if (error == 0) {
            done_ = true;
            return;
        }
        // A disk left without a byte has no room for whatever failed.
        const qint64 written = std::max<qint64>(QFileInfo(QFile::decodeName(temporary_)).size(), 1);
        if (ado::NoRoomFor(QFileInfo(fileName_).absolutePath(), written, error)) error = ENOSPC;
        com::RaiseSistema(error == kUnknown ? EIO : error, fileName_, com::Operacion::Escribir, kSource);
    }

private:
    QString fileName_;
    QByteArray target_;
    QByteArray temporary_;
    int fd_ = -1;
    bool done_ = false;
};

QChar CheckSeparator(const QString& separator) {
    if (separator.size() != 1 || separator.at(0) == kEscape || separator.at(0) == QLatin1Char('\n') ||
        separator.at(0) == QLatin1Char('\r'))
        com::Raise(com::err::InvalidProcedureCall, kSource,
                   QStringLiteral("El separador debe ser un solo carácter que no sea \"\\\" ni un salto de línea."));
    return separator.at(0);
}

QString Escape(const QString& text, QChar sep) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == kEscape || c == sep) {
            out += kEscape;
            out += c;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\r')) {
            out += QStringLiteral("\\r");
        } else {
            out += c;
        }
    }
    return out;
}

// Lines and cells of a saved text, escapes undone.
std::vector<std::vector<QString>> SplitText(const QString& text, QChar sep) {
    std::vector<std::vector<QString>> rows;
    std::vector<QString> fields;
    QString field;
    bool lineStarted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == kEscape && i + 1 < text.size()) {
            const QChar next = text.at(++i);
            if (next == QLatin1Char('n'))
                field += QLatin1Char('\n');
            else if (next == QLatin1Char('r'))
                field += QLatin1Char('\r');
            else
                field += next;
            lineStarted = true;
        } else if (c == sep) {
            fields.push_back(field);
            field.clear();
            lineStarted = true;
        } else if (c == QLatin1Char('\n')) {
            fields.push_back(field);
            rows.push_back(std::move(fields));
            fields.clear();
            field.clear();
            lineStarted = false;
        } else if (c == QLatin1Char('\r')) {
            // CR of a CR LF line end; a CR inside a cell is always escaped.
        } else {
            field += c;
            lineStarted = true;
        }
    }
    if (lineStarted) {  // a last line without its line end
        fields.push_back(field);
        rows.push_back(std::move(fields));
    }
    return rows;
}

std::vector<int> SavedColumns(const Columns& columns, int flags) {
    std::vector<int> out;
    for (int c = 1; c < columns.Count(); ++c)
        if (!(flags & SaveVisibleColumnsOnly) || !columns.At(c).Hidden()) out.push_back(c);
    return out;
}

}  // namespace

QString Grilla::FileText(const com::Variant& value, const Column&) const {
    if (value.IsArray()) return QString();
    return value.ToText();
}

void Grilla::SaveToFile(const QString& fileName, FileFormat format, int flags, const QString& separator) {
    switch (format) {
        case FileFormat::Text: SaveText(fileName, flags, separator); return;
        case FileFormat::Spreadsheet: SaveSpreadsheet(fileName, flags); return;
    }
    com::Raise(com::err::InvalidProcedureCall, kSource, QStringLiteral("Formato de archivo desconocido."));
}

void Grilla::SaveText(const QString& fileName, int flags, const QString& separator) {
    const QChar sep = CheckSeparator(separator);
    CheckFolder(fileName);
    const std::vector<int> cols = SavedColumns(*columns_, flags);
    QString out;
    auto line = [&](auto cellText) {
        for (std::size_t i = 0; i < cols.size(); ++i) {
            if (i) out += sep;
            out += Escape(cellText(cols[i]), sep);
        }
        out += QStringLiteral("\r\n");
    };
    if (flags & SaveCaptions) line([&](int c) { return columns_->At(c).Caption(); });
    for (const auto& row : data_)
        line([&](int c) { return FileText(CellOf(row, c), columns_->At(c)); });

    WholeFile file(fileName);
    file.Replace(file.Write(out.toUtf8()));
}

void Grilla::LoadFromFile(const QString& fileName, FileFormat format, const QString& separator, bool exact) {
    if (format != FileFormat::Text)
        com::Raise(com::err::InvalidProcedureCall, kSource, QStringLiteral("Sólo se leen archivos de texto."));
    const QChar sep = CheckSeparator(separator);
    if (!QFileInfo::exists(fileName)) com::Raise(com::err::FileNotFound, kSource);
    // Opened here so that a refusal is told by the system's own code.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) com::RaiseSistema(errno, fileName, com::Operacion::Leer, kSource);
    QFile file;
    file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    const QString text = QString::fromUtf8(file.readAll());

    const auto lines = SplitText(text, sep);
    NewRows fresh = StartRows(int(lines.size()));
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const auto& fields = lines[l];
        if (exact && int(fields.size()) != DataColCount())
            com::Raise(com::err::BadFileFormat, kSource,
                       QStringLiteral("La línea %1 del archivo tiene %2 y debe tener %3.")
                           .arg(l + 1)
                           .arg(fields.size() == 1 ? QStringLiteral("1 campo") : QStringLiteral("%1 campos").arg(fields.size()))
                           .arg(DataColCount()));
        if (int(fields.size()) > DataColCount())
            com::Raise(com::err::InvalidProcedureCall, kSource,
                       QStringLiteral("La línea %1 del archivo tiene %2 celdas y la grilla %3 columnas.")
                           .arg(l + 1)
                           .arg(fields.size())
                           .arg(DataColCount()));
        com::Variant* cells = fresh.buffer.data();
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const Column& column = columns_->At(int(f) + 1);
            bool ok = true;
            com::Variant v = ReadTyped(fields[f], column, &ok);
            if (!ok && exact)
                com::Raise(com::err::BadFileFormat, kSource,
                           QStringLiteral("La línea %1 del archivo tiene en la columna \"%2\" el valor \"%3\", que no es válido para esa columna.")
                               .arg(l + 1)
                               .arg(column.Caption(), fields[f]));
            if (!ok) v = com::Variant(fields[f]);  // kept as the text it was
            cells[f] = std::move(v);
        }
        AddRow(fresh);
    }
    view_->CancelOpenEditor();
    InstallRows(std::move(fresh));
}

void Grilla::SaveSpreadsheet(const QString& fileName, int flags) {
    CheckFolder(fileName);
    const std::vector<int> cols = SavedColumns(*columns_, flags);
    // The library writes the file only when the book closes, and from its
    // first byte over whatever was there: it writes the file of its own.
    WholeFile file(fileName);
    lxw_workbook* book = workbook_new(file.TemporaryName().constData());
    if (!book) com::Raise(com::err::OutOfMemory, kSource);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);

    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, "\"$\" #,##0.00;-\"$\" #,##0.00");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_format* dateTime = workbook_add_format(book);
    format_set_num_format(dateTime, "dd/mm/yyyy hh:mm:ss");
    lxw_format* groupRow = workbook_add_format(book);
    format_set_bold(groupRow);
    const Style& header = Styles(QStringLiteral("GroupHeader"));
    if (header.BackColor() >= 0) {
        const QColor c = ToQColor(header.BackColor());
        format_set_bg_color(groupRow, lxw_color_t((c.red() << 16) | (c.green() << 8) | c.blue()));
    }

    for (std::size_t i = 0; i < cols.size(); ++i) {
        // Spreadsheet widths count characters of about 7 pixels at 96 dpi.
        const double chars = std::max(2.0, columns_->At(cols[i]).Width() / 15.0 / 7.0);
        worksheet_set_column(sheet, lxw_col_t(i), lxw_col_t(i), chars, nullptr);
    }

    auto write = [&](lxw_row_t r, lxw_col_t c, const com::Variant& v, const Column& column) {
        if (v.IsEmpty() || v.IsNull() || v.IsArray()) return;
        const QString shown = DisplayText(v, column);
        if (column.ValueItems().Translate() && column.ValueItems().TextOf(v)) {
            worksheet_write_string(sheet, r, c, shown.toUtf8().constData(), nullptr);
            return;
        }
        using com::VarType;
        const VarType type = column.DataType();
        std::optional<double> number;
        if (v.IsNumber())
            number = v.CDbl();
        else if (v.IsText())
            number = loc::ParseNumber(v.TextValue());
        switch (type) {
            case VarType::Currency:
            case VarType::Long:
            case VarType::Integer:
            case VarType::Single:
            case VarType::Double:
                if (number && !v.IsBoolean()) {
                    worksheet_write_number(sheet, r, c, *number, type == VarType::Currency ? money : nullptr);
                    return;
                }
                break;
            case VarType::Date: {
                std::optional<com::DateTime> d;
                if (v.IsDate())
                    d = v.DateValue();
                else if (v.IsText())
                    d = com::DateTime::Parse(v.TextValue());
                if (d) {
                    worksheet_write_number(sheet, r, c, d->Serial(), d->HasTime() ? dateTime : date);
                    return;
                }
                break;
            }
            case VarType::Boolean:
                try {
                    worksheet_write_boolean(sheet, r, c, v.CBool() ? 1 : 0, nullptr);
                    return;
                } catch (const com::Error&) {
                }
                break;
            default: break;
        }
        worksheet_write_string(sheet, r, c, shown.toUtf8().constData(), nullptr);
    };

    lxw_row_t r = 0;
    if (flags & SaveCaptions) {
        for (std::size_t i = 0; i < cols.size(); ++i)
            worksheet_write_string(sheet, r, lxw_col_t(i), columns_->At(cols[i]).Caption().toUtf8().constData(), bold);
        ++r;
    }
    for (int b = 1; b <= BodyCount(); ++b, ++r) {
        const BodyRow& body = Body(b);
        if (body.type != RowType::Data) {
            if (!cols.empty())
                worksheet_write_string(sheet, r, 0, GroupRowText(body).toUtf8().constData(), groupRow);
            continue;
        }
        const DataRow& row = data_[std::size_t(body.index)];
        for (std::size_t i = 0; i < cols.size(); ++i)
            write(r, lxw_col_t(i), CellOf(row, cols[i]), columns_->At(cols[i]));
    }

    errno = 0;
    const lxw_error e = workbook_close(book);
    file.Replace(e == LXW_NO_ERROR ? 0 : errno != 0 ? errno : WholeFile::kUnknown);
}

}  // namespace grid

// Draws Pelmora's toolbar and dialog icons at build time and writes them, as
// PNG images, into one C++ source that the library compiles in:
//   generar_iconos <output.cpp>
// Each icon is drawn on a 100 x 100 canvas scaled to the sizes its resource
// holds, so every size is drawn afresh rather than resampled.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <functional>

namespace {

using Dibujo = std::function<void(QPainter&)>;

// Round caps and joins give the ends and corners of every stroke, however thick, a rounded finish
// at each size.
QPen Trazo(const QColor& color, double ancho) {
    return QPen(color, ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Nuevo(QPainter& p) {
    QPainterPath hoja;
    hoja.moveTo(20, 8);
    hoja.lineTo(62, 8);
    hoja.lineTo(80, 26);
    hoja.lineTo(80, 92);
    hoja.lineTo(20, 92);
    hoja.closeSubpath();
    p.setPen(Trazo(QColor(70, 70, 70), 4));
    p.setBrush(Qt::white);
    p.drawPath(hoja);
    p.setBrush(QColor(220, 220, 220));
    // Shades the folded corner in the triangle left where the page's path cuts from (62, 8) to
    // (80, 26).
    p.drawPolygon(QPolygonF({QPointF(62, 8), QPointF(62, 26), QPointF(80, 26)}));
    p.setPen(Trazo(QColor(30, 150, 50), 12));
    // The two 12-wide strokes cross at (72, 76) to form a plus over the page's lower right.
    p.drawLine(QPointF(72, 60), QPointF(72, 92));
    p.drawLine(QPointF(56, 76), QPointF(88, 76));
}

void Guardar(QPainter& p) {
    p.setPen(Trazo(QColor(20, 50, 110), 4));
    p.setBrush(QColor(45, 95, 185));
    p.drawRoundedRect(QRectF(10, 10, 80, 80), 8, 8);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(24, 12, 52, 30));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(28, 58, 44, 30));
    p.setBrush(QColor(20, 50, 110));
    p.drawRect(QRectF(58, 62, 8, 20));
}

// The pencil is drawn around the canvas centre turned 45 degrees; save and restore bring back the
// plain frame, so the line beneath is drawn level and unrotated.
void Modificar(QPainter& p) {
    p.save();
    p.translate(50, 50);
    p.rotate(45);
    p.setPen(Trazo(QColor(90, 60, 10), 3));
    p.setBrush(QColor(245, 190, 40));
    p.drawRect(QRectF(-10, -44, 20, 62));
    p.setBrush(QColor(230, 120, 130));
    p.drawRect(QRectF(-10, -48, 20, 10));
    p.setBrush(QColor(240, 215, 170));
    p.drawPolygon(QPolygonF({QPointF(-10, 18), QPointF(10, 18), QPointF(0, 42)}));
    p.setBrush(QColor(50, 50, 50));
    p.drawPolygon(QPolygonF({QPointF(-4, 32), QPointF(4, 32), QPointF(0, 42)}));
    p.restore();
    p.setPen(Trazo(QColor(60, 60, 60), 3));
    p.drawLine(QPointF(10, 92), QPointF(60, 92));
}

void Eliminar(QPainter& p) {
    // Each stroke is drawn twice on the same line, 24 wide and dark, then 16 wide and bright,
    // which leaves a dark border 4 units wide on each side.
    p.setPen(Trazo(QColor(120, 0, 0), 24));
    p.drawLine(QPointF(20, 20), QPointF(80, 80));
    p.drawLine(QPointF(80, 20), QPointF(20, 80));
    p.setPen(Trazo(QColor(220, 40, 40), 16));
    p.drawLine(QPointF(20, 20), QPointF(80, 80));
    p.drawLine(QPointF(80, 20), QPointF(20, 80));
}

void Imprimir(QPainter& p) {
    p.setPen(Trazo(QColor(60, 60, 60), 3));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(26, 8, 48, 34));
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(8, 36, 84, 38), 6, 6);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(26, 62, 48, 30));
    p.setPen(Trazo(QColor(120, 120, 120), 3));
    p.drawLine(QPointF(32, 72), QPointF(68, 72));
    p.drawLine(QPointF(32, 82), QPointF(60, 82));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 200, 60));
    p.drawEllipse(QPointF(80, 46), 4, 4);
}

void Lupa(QPainter& p) {
    // The handle comes first so the filled lens covers its inner end. The arc's angles are in
    // sixteenths of a degree: it starts at 100 degrees and spans 70.
    p.setPen(Trazo(QColor(90, 60, 30), 16));
    p.drawLine(QPointF(62, 62), QPointF(88, 88));
    p.setPen(Trazo(QColor(70, 70, 80), 8));
    p.setBrush(QColor(190, 225, 250));
    p.drawEllipse(QPointF(40, 40), 28, 28);
    p.setPen(Trazo(Qt::white, 5));
    p.drawArc(QRectF(22, 22, 36, 36), 100 * 16, 70 * 16);
}

void Cancelar(QPainter& p) {
    // The circle and the slash share one pen; the slash's ends lie inside the circle of radius 38.
    p.setPen(Trazo(QColor(200, 30, 30), 12));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(50, 50), 38, 38);
    p.drawLine(QPointF(24, 76), QPointF(76, 24));
}

void Ayuda(QPainter& p) {
    p.setPen(Trazo(QColor(20, 60, 140), 4));
    p.setBrush(QColor(50, 110, 210));
    p.drawEllipse(QPointF(50, 50), 42, 42);
    // The family is asked for by name; where it is not installed Qt substitutes another font. The
    // pixel size is in canvas units, so it scales with the canvas.
    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setBold(true);
    letra.setPixelSize(64);
    p.setFont(letra);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 100, 100), Qt::AlignCenter, QStringLiteral("?"));
}

void Volver(QPainter& p) {
    QPainterPath flecha;
    flecha.moveTo(8, 50);
    flecha.lineTo(46, 14);
    flecha.lineTo(46, 34);
    flecha.lineTo(90, 34);
    flecha.lineTo(90, 66);
    flecha.lineTo(46, 66);
    flecha.lineTo(46, 86);
    flecha.closeSubpath();
    p.setPen(Trazo(QColor(20, 100, 30), 4));
    p.setBrush(QColor(60, 180, 70));
    p.drawPath(flecha);
}

// QImage starts with undefined pixels, hence the transparent fill. The scale maps the 100-unit
// canvas onto the image: for 32 pixels the factor is 0.32, so (50, 50) lands at (16, 16). Painting
// ends before the image is encoded.
QByteArray Png(const Dibujo& dibujo, int lado) {
    QImage img(lado, lado, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(lado / 100.0, lado / 100.0);
    dibujo(p);
    p.end();
    QByteArray datos;
    QBuffer buffer(&datos);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return datos;
}

// One resource: the name the table lists it under, its drawing, and the pixel sizes, each encoded
// as a separate PNG.
struct Icono {
    const char* nombre;
    Dibujo dibujo;
    std::vector<int> lados;
};

}  // namespace

// The offscreen platform is set before QGuiApplication is built, so no display is needed. Exit
// codes: 2 for a wrong argument count, 1 when the output cannot be opened, 0 otherwise.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) return 2;
    // LUPA and LUPA16 share one drawing at different sizes, each listed as its own resource.
    const std::vector<Icono> iconos = {
        {"NUEVO", Nuevo, {32}},         {"GUARDAR", Guardar, {32}},   {"MODIFICAR", Modificar, {32}},
        {"ELIMINAR", Eliminar, {32, 256}}, {"IMPRIMIR", Imprimir, {32}}, {"LUPA", Lupa, {32, 256}},
        {"CANCELAR", Cancelar, {32}},   {"AYUDA", Ayuda, {32}},       {"VOLVER", Volver, {48}},
        {"LUPA16", Lupa, {16}},
    };
    QFile salida(QString::fromLocal8Bit(argv[1]));
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    QTextStream out(&salida);
    out << "// Generated at build time by generar_iconos: Pelmora's icon resources as PNG images.\n"
           "#include \"pelmora/recursos.h\"\n\nnamespace pelmora::recursos {\nnamespace {\n";
    // Numbers the arrays across all icons so each name is unique: NUEVO gets img0, ELIMINAR img3
    // and img4, LUPA img6 and img7.
    int n = 0;
    QString tabla;
    for (const Icono& icono : iconos) {
        QString imagenes;
        for (int lado : icono.lados) {
            const QByteArray png = Png(icono.dibujo, lado);
            out << "const unsigned char img" << n << "[] = {";
            // Each byte is written in decimal followed by a comma, with a line break before the
            // first byte and every 24th after it.
            for (int i = 0; i < png.size(); ++i) out << (i % 24 ? "" : "\n") << int(static_cast<unsigned char>(png[i])) << ',';
            out << "};\n";
            // sizeof is applied to the array itself, so it yields the PNG's length in bytes.
            imagenes += QStringLiteral("{img%1, sizeof img%1}, ").arg(n);
            ++n;
        }
        // For LUPA this appends {"LUPA", {{img6, sizeof img6}, {img7, sizeof img7}, }}; the
        // trailing commas are legal in braced initialisers.
        tabla += QStringLiteral("    {\"%1\", {%2}},\n").arg(QLatin1String(icono.nombre), imagenes);
    }
    // The arrays stay in an anonymous namespace, reachable only through Tabla, whose
    // function-local static is built on the first call and returned by every later call.
    out << "}  // namespace\n\nconst std::vector<Recurso>& Tabla() {\n    static const std::vector<Recurso> tabla = {\n"
        << tabla << "    };\n    return tabla;\n}\n\n}  // namespace pelmora::recursos\n";
    return 0;
}

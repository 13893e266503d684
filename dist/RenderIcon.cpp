// Renders the program's icon at one size for the icon theme: RenderIcon SVG SIZE PNG.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: RenderIcon SVG SIZE PNG\n");
    return 2;
  }
  QSvgRenderer Svg(QString::fromLocal8Bit(argv[1]));
  // atoi gives 0 for text that is not a number, and the check below rejects that with status 1.
  const int Size = std::atoi(argv[2]);
  if (!Svg.isValid() || Size <= 0) {
    std::fprintf(stderr, "RenderIcon: cannot render %s at %s pixels\n", argv[1], argv[2]);
    return 1;
  }
  // Premultiplied ARGB filled with transparency, so areas the SVG leaves unpainted stay
  // see-through in the PNG.
  QImage Image(Size, Size, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::transparent);
  QPainter Painter(&Image);
  Svg.render(&Painter);
  // The painter is ended before the image is saved.
  Painter.end();
  if (!Image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
    std::fprintf(stderr, "RenderIcon: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}

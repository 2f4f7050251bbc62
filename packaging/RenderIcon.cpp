// SPDX-License-Identifier: GPL-3.0-or-later
// Renders an SVG icon into a square PNG of the given size: the desktop entry's icon for the
// hicolor theme, drawn by the same renderer as the window's icon.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

namespace vexo {
namespace {

int RenderIcon(const char* source, const char* sizeText, const char* output) {
    const int size = std::atoi(sizeText);
    QSvgRenderer renderer{QString::fromLocal8Bit(source)};
    if (!renderer.isValid() || size <= 0 || size > 1024) {
        std::fprintf(stderr, "vexo-render-icon: cannot render %s at %s\n", source, sizeText);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    if (!image.save(QString::fromLocal8Bit(output), "PNG")) {
        std::fprintf(stderr, "vexo-render-icon: cannot write %s\n", output);
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace vexo

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: vexo-render-icon SOURCE.svg SIZE OUTPUT.png\n");
        return 2;
    }
    return vexo::RenderIcon(argv[1], argv[2], argv[3]);
}

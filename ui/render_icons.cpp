// A build-time program: writes the microchip icon into an icon theme tree,
// <dir>/hicolor/<N>x<N>/apps/<id>.png for each installed size and
// <dir>/hicolor/scalable/apps/<id>.svg, from the same shapes the window draws.
#include <cstdio>

#include <QDir>
#include <QSaveFile>
#include <QString>

#include "ui/app_icon.h"
#include "vitrell_version.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor/");
    const QString name = QString::fromLatin1(kVitrellAppId);
    for (const int size : kMicrochipIconSizes) {
        const QString folder = root + QStringLiteral("%1x%1/apps/").arg(size);
        if (!QDir().mkpath(folder) ||
            !MicrochipPicture(size).save(folder + name + QStringLiteral(".png"), "PNG")) {
            std::fprintf(stderr, "cannot write the %dx%d icon under %s\n", size, size, argv[1]);
            return 1;
        }
    }
    const QString folder = root + QStringLiteral("scalable/apps/");
    QSaveFile svg(folder + name + QStringLiteral(".svg"));
    if (!QDir().mkpath(folder) || !svg.open(QIODevice::WriteOnly) ||
        svg.write(MicrochipSvg().toUtf8()) < 0 || !svg.commit()) {
        std::fprintf(stderr, "cannot write the scalable icon under %s\n", argv[1]);
        return 1;
    }
    return 0;
}

// A build-time program: writes the icon into an icon theme tree,
// <dir>/hicolor/<N>x<N>/apps/<id>.png for each installed size, from the same
// run and drawing the window's icon comes from.
#include <cstdio>

#include <QDir>
#include <QString>

#include "ui/window/app_icon.h"
#include "vitrell_version.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor/");
    const QString name = QString::fromLatin1(kVitrellAppId);
    // What an earlier build left there would be installed with the rest.
    QDir(root).removeRecursively();
    for (const int size : kAppIconSizes) {
        const QString folder = root + QStringLiteral("%1x%1/apps/").arg(size);
        if (!QDir().mkpath(folder) ||
            !ButterflyPicture(size).save(folder + name + QStringLiteral(".png"), "PNG")) {
            std::fprintf(stderr, "cannot write the %dx%d icon under %s\n", size, size, argv[1]);
            return 1;
        }
    }
    return 0;
}

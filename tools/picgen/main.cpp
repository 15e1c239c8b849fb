// picgen OUTDIR: draws the program's pictures and writes them as
// OUTDIR/<NAME>.png (TITLE, CORRECT, WRONG).
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "picture_art.h"

int main(int argc, char** argv) {
    // Sets the offscreen platform only when QT_QPA_PLATFORM is unset (the 0 keeps a value already
    // present), so drawing runs without a display. It must come before the QGuiApplication is
    // built.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: picgen OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // A missing directory is created together with its parents.
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "picgen: cannot create %s\n", argv[1]);
        return 1;
    }
    for (const auto& picture : morvelia::picgen::DrawAllPictures()) {
        const QString path = out.filePath(picture.name + QStringLiteral(".png"));
        // Stops at the first picture that cannot be written; files already saved are left in
        // place.
        if (!picture.image.save(path, "PNG")) {
            std::fprintf(stderr, "picgen: cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s %dx%d\n", qPrintable(path), picture.image.width(), picture.image.height());
    }
    return 0;
}

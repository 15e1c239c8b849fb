// Prints how long the main window takes to appear and how long a keystroke
// takes to reach the screen, on the offscreen platform:
//   - from process start (the first instruction of main) to the first paint
//     of the main window, without the designed pauses that follow;
//   - from a key press in the answer box to the end of the answer box's
//     repaint, averaged over many letters typed during a question.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/main_window.h"
#include "settings/font_substitutes.h"

using namespace morvelia;

namespace {

// Seconds since the process started, from /proc.
double processAgeMs() {
    std::ifstream stat("/proc/self/stat");
    std::string s((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Field 22 (starttime, clock ticks since boot) follows the ")" of the name.
    std::istringstream in(s.substr(s.rfind(')') + 2));
    std::string field;
    unsigned long long start = 0;
    for (int i = 3; i <= 22 && in >> field; ++i)
        if (i == 22) start = std::stoull(field);
    std::ifstream up("/proc/uptime");
    double uptime = 0;
    up >> uptime;
    return (uptime - static_cast<double>(start) / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0;
}

class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted = true;
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    const double ageAtMain = processAgeMs();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    InstallFontSubstitutes();
    QTemporaryDir dir;
    QFile::copy(QCoreApplication::applicationDirPath() + "/../QDA_w.qda", dir.filePath("QDA_w.qda"));

    MainWindow window(dir.path().toStdString());
    PaintWatch formPaint;
    window.form().installEventFilter(&formPaint);
    if (!window.Create()) return 1;
    window.form().show();
    while (!formPaint.painted) QCoreApplication::processEvents();
    const double toWindow = ageAtMain + static_cast<double>(sinceMain.nsecsElapsed()) / 1e6;
    std::printf("process start to main window painted: %.1f ms (of which before main: %.1f ms)\n", toWindow,
                ageAtMain);

    // Start studying at level 1 (the dialog is answered from its own loop).
    window.EndProgram = [] {};
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TMainForm& f = window.form();
        if (!f.InitialPanel->isVisible()) return;
        poll.stop();
        f.rb[0]->setChecked(true);
        f.InitialDlgOK->click();
    });
    poll.start(10);
    QElapsedTimer wait;
    wait.start();
    while (window.form().QuestionBox->text().isEmpty() && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (window.form().QuestionBox->text().isEmpty()) {
        std::printf("no question was posed\n");
        return 1;
    }

    AnswerEdit* box = window.form().AnswerBox;
    PaintWatch boxPaint;
    box->installEventFilter(&boxPaint);
    const int keys = 200;
    double total = 0, worst = 0;
    for (int i = 0; i < keys; ++i) {
        if (box->text().size() > 12) box->clear();
        QCoreApplication::processEvents();
        boxPaint.painted = false;
        QElapsedTimer t;
        t.start();
        QTest::keyClick(box, static_cast<Qt::Key>(Qt::Key_A + i % 26));
        box->repaint();
        while (!boxPaint.painted) QCoreApplication::processEvents();
        const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
        total += ms;
        worst = std::max(worst, ms);
    }
    std::printf("key press to repainted answer box: mean %.3f ms, worst %.3f ms over %d keys\n", total / keys, worst,
                keys);
    return 0;
}

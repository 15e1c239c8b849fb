/*
 * Builds the fixed-size about dialog and keeps it live while shown. The constructor places every
 * child at absolute pixel positions: product name, version label, framed picture, read-only
 * credits box, link label and default OK button. The credits text is assembled once, at
 * construction, from fixed role lines, an optional resource file and a licence line. Each show
 * centres the dialog on the primary screen and fills in the version line from the number stored at
 * construction. The event filter watches only the link label: it recolours the label on hover and
 * opens the help document when a mouse button is released over it.
 */
#include "settings/version_form.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "settings/help_document.h"
#include "settings/pictures.h"

namespace morvelia {
namespace {

// Sizes the font in pixels rather than points, so the text stays in step with the dialog's fixed
// pixel geometry.
QFont uiFont(int px) {
    QFont f(QStringLiteral("MS UI Gothic"));
    f.setPixelSize(px);
    return f;
}

// Only WindowText changes, in a copy of the label's palette, so every other role keeps its value;
// the link uses this for its idle and hover colours.
void setTextColour(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

// The program's roles, then the sources of the word database.
QString creditsText() {
    QString text = QStringLiteral("\n\n"
                                  "   [Planning]   MORVELIA team\n"
                                  "   [Program]   MORVELIA team\n"
                                  "   [Interface]   MORVELIA team\n"
                                  "   [Advice]   MORVELIA team\n"
                                  "   [Support]   MORVELIA team\n"
                                  "   [Vocabulary]   MORVELIA team (sources below)\n"
                                  "   [Proof]   MORVELIA team\n");
    // The resource is optional: if it cannot be opened, the credits hold only the role lines and
    // the licence line.
    QFile f(QStringLiteral(":/credits/CREDITS.txt"));
    if (f.open(QIODevice::ReadOnly)) text += QStringLiteral("\n") + QString::fromUtf8(f.readAll());
    text += QStringLiteral("\nThis program is free software: GPL-3.0-or-later.\n");
    return text;
}

}  // namespace

// Puts a point after the first decimal digit: 34 gives "34", then "VERSION 3.4"; 123 gives
// "VERSION 1.23"; a one-digit 5 gives "VERSION 5" with no point.
QString TVersionForm::VersionLine(int v) {
    const QString digits = QString::number(v);
    return QStringLiteral("VERSION ") + digits.left(1) + (digits.size() > 1 ? "." + digits.mid(1) : QString());
}

// Only a title bar is requested among the window decorations, so OK, which calls accept, is the
// dialog's visible button.
TVersionForm::TVersionForm(int recordVersion, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), recordVersion_(recordVersion) {
    setObjectName(QStringLiteral("VersionForm"));
    setWindowTitle(QStringLiteral("MORVELIA"));
    // Every child below is placed inside this 624x315 area by absolute geometry, so changing the
    // size means moving the children too.
    setFixedSize(624, 315);
    setFont(uiFont(12));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    // Without auto-fill, the Window colour set just above would not be painted behind the
    // children.
    setAutoFillBackground(true);
    setMouseTracking(true);

    ProductName = new QLabel(QStringLiteral("MORVELIA"), this);
    ProductName->setFont(uiFont(16));
    ProductName->setAlignment(Qt::AlignCenter);
    ProductName->setGeometry(0, 12, 624, 22);

    VersionMemo = new QLabel(this);
    VersionMemo->setAlignment(Qt::AlignCenter);
    VersionMemo->setGeometry(0, 36, 624, 18);

    Picture = new QLabel(this);
    Picture->setGeometry(16, 64, 102, 78);
    Picture->setFrameShape(QFrame::Panel);
    Picture->setFrameShadow(QFrame::Sunken);
    // A picture that loads is scaled to fit 100x76 with its aspect ratio kept, inside the 102x78
    // sunken frame; if it does not load, the label stays empty.
    const QImage title = LoadPicture(QStringLiteral("TITLE"));
    if (!title.isNull())
        Picture->setPixmap(QPixmap::fromImage(title.scaled(100, 76, Qt::KeepAspectRatio, Qt::SmoothTransformation)));

    Credits = new QPlainTextEdit(this);
    Credits->setReadOnly(true);
    Credits->setGeometry(132, 64, 476, 196);
    Credits->setPlainText(creditsText());

    LinkLabel = new QLabel(QStringLiteral("説明書を開く（説明書.htm）"), this);
    LinkLabel->setGeometry(16, 276, 300, 20);
    LinkLabel->setCursor(Qt::PointingHandCursor);
    LinkLabel->setMouseTracking(true);
    // Installing the filter on the label routes its enter, leave and release events to eventFilter
    // below.
    LinkLabel->installEventFilter(this);
    setTextColour(LinkLabel, QColor(128, 128, 128));

    OK = new QPushButton(QStringLiteral("ＯＫ"), this);
    OK->setGeometry(508, 272, 100, 28);
    OK->setDefault(true);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
}

// Runs on every show, so the dialog is re-centred on the primary screen each time; the version
// text is set here from the number stored at construction.
void TVersionForm::showEvent(QShowEvent* e) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        move((g.width() - width()) / 2, (g.height() - height()) / 2);
    }
    VersionMemo->setText(VersionLine(recordVersion_));
    OK->show();
    Credits->show();
    QDialog::showEvent(e);
}

// Only events for LinkLabel are acted on; every event is still forwarded to the base filter, and
// its result is returned.
bool TVersionForm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == LinkLabel) {
        if (e->type() == QEvent::Enter) setTextColour(LinkLabel, QColor(166, 202, 240));
        if (e->type() == QEvent::Leave) setTextColour(LinkLabel, QColor(128, 128, 128));
        // The guide opens on release, not on press.
        if (e->type() == QEvent::MouseButtonRelease) OpenHelpDocument();
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace morvelia

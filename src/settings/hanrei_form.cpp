/*
 * Shows the pronunciation legend picture in a dialog-style window holding a single label at its
 * origin. ShowLegend loads the picture on each call and sizes both window and label to it; Esc, or
 * a mouse release on the label or within its area, hides the window.
 */
#include "settings/hanrei_form.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include "presentation/glyph_table.h"

THanreiForm::THanreiForm(QWidget* parent, QString picture)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      picture_(picture.isEmpty() ? QString::fromLatin1(morvelia::kLegendResource) : std::move(picture)) {
    setObjectName(QStringLiteral("HanreiForm"));
    setWindowTitle(QStringLiteral("発音記号"));
    Image_PROhanrei = new QLabel(this);
    Image_PROhanrei->setObjectName(QStringLiteral("Image_PROhanrei"));
    Image_PROhanrei->move(0, 0);
    Image_PROhanrei->installEventFilter(this);
}

bool THanreiForm::ShowLegend() {
    // Hiding first means a failed load leaves the window hidden, even when it was showing.
    hide();
    const QPixmap pixmap(picture_);
    if (pixmap.isNull()) {
        lastError_ = QStringLiteral("発音記号の説明の画像 (HANREI) が見つかりません");
        return false;
    }
    lastError_.clear();
    Image_PROhanrei->setPixmap(pixmap);
    Image_PROhanrei->resize(pixmap.size());
    setFixedSize(pixmap.size());
    show();
    raise();
    activateWindow();
    return true;
}

void THanreiForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void THanreiForm::mouseReleaseEvent(QMouseEvent* event) {
    if (Image_PROhanrei->geometry().contains(event->position().toPoint())) {
        hide();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

bool THanreiForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image_PROhanrei && event->type() == QEvent::MouseButtonRelease) {
        hide();
        // Returning true consumes the release, so the label never sees it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

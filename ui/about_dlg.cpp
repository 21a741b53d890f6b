/*
 * Builds a dialog of fixed size from nested layouts: the icon beside a column of texts, with a row
 * of buttons below. The first button accepts the dialog, while the second only emits a signal and
 * leaves the box open, so the owner decides how help is shown.
 */
#include "about_dlg.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int TEXT_WIDTH = 320;
}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Tarvixについて"));

    auto* icon = new QLabel;
    icon->setPixmap(QIcon(QStringLiteral(":/tarvix.png")).pixmap(48, 48));
    // Without this the icon would be centred against the much taller text.
    icon->setAlignment(Qt::AlignTop);

    auto* version = new QLabel(QStringLiteral("Tarvix 2 Version 0.90"));
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);

    auto* terms = new QLabel(QStringLiteral(
        "このソフトウェアはフリーソフトウェアです。自由に配布してかまいません。"
        "寄付は歓迎します。\n"
        "このソフトウェアは無保証です。使用によって生じたいかなる損害についても、"
        "作者は責任を負いません。\n"
        "著作権は作者が保持しています。"));
    terms->setWordWrap(true);
    terms->setFixedWidth(TEXT_WIDTH);

    auto* note = new QLabel(QStringLiteral(
        "　要望，障害報告などは電子メールでどうぞ。送金の有無は関係ありません。"));
    note->setObjectName(QStringLiteral("IDC_ABOUT_NOTE"));
    note->setWordWrap(true);
    note->setFixedWidth(TEXT_WIDTH);

    auto* text = new QVBoxLayout;
    text->addWidget(version);
    text->addWidget(terms);
    text->addWidget(note);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(text, 1);

    auto* ok = new QPushButton(QStringLiteral("了解"));
    ok->setDefault(true);
    auto* help = new QPushButton(QStringLiteral("ヘルプ"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, &CAboutDlg::helpRequested);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    // Adding the nested layouts to the dialog's own layout makes the dialog the parent of their
    // widgets, so the labels and buttons created without a parent are deleted with it.
    layout->addLayout(top);
    layout->addLayout(buttons);
    // Wrapped labels of a fixed width give the box its height.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

/*
 * Builds the About box in its constructor: an icon beside a column of version, terms and home page
 * link, with two buttons beneath. One button accepts the dialog; the other only emits
 * helpRequested, so the box stays open while CalcApp::showAbout(), which runs it, has the help
 * opened. The version text and the address come from static methods, usable without a dialog.
 */
#include "ui/about_dlg.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int TEXT_WIDTH = 320;
}   // namespace

QString CAboutDlg::versionText() {
    // The compiler joins the adjacent literals, so TARVIX_VERSION must expand to a quoted string,
    // not a bare number.
    return QStringLiteral("Tarvix " TARVIX_VERSION);
}

QString CAboutDlg::homePage() {
    return QStringLiteral(TARVIX_HOME_PAGE);
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Tarvixについて"));

    auto* icon = new QLabel;
    icon->setPixmap(QIcon(QStringLiteral(":/tarvix.png")).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    auto* version = new QLabel(versionText());
    version->setObjectName(QStringLiteral("version"));
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);

    auto* terms =
        new QLabel(tr("このソフトウェアはフリーソフトウェアです。自由に配布してかまいません。"
                      "寄付は歓迎します。\n"
                      "このソフトウェアは無保証です。使用によって生じたいかなる損害についても、"
                      "作者は責任を負いません。\n"
                      "著作権は作者が保持しています。"));
    terms->setWordWrap(true);
    terms->setFixedWidth(TEXT_WIDTH);

    // Requests and reports go to the project's home page.
    auto* note =
        new QLabel(tr("要望や障害の報告は、ホームページでどうぞ。送金の有無は関係ありません。") +
                   QStringLiteral("<br><a href=\"%1\">%1</a>").arg(homePage()));
    note->setObjectName(QStringLiteral("IDC_ABOUT_NOTE"));
    // In rich text a newline counts only as a space, so the link is set on its own row by a break
    // tag, unlike the plain newlines of the terms.
    note->setTextFormat(Qt::RichText);
    note->setOpenExternalLinks(true);
    // Tab reaches the link, Enter opens it.
    note->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    note->setWordWrap(true);
    note->setFixedWidth(TEXT_WIDTH);

    auto* text = new QVBoxLayout;
    text->addWidget(version);
    text->addWidget(terms);
    text->addWidget(note);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(text, 1);

    auto* ok = new QPushButton(tr("了解"));
    ok->setDefault(true);
    auto* help = new QPushButton(tr("ヘルプ"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, &CAboutDlg::helpRequested);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(help);

    // Adding the nested layouts here makes the dialog the parent of the labels and buttons created
    // without one, so it deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // Wrapped labels of a fixed width give the box its height.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Enter closes the box, as before the link could take the focus.
    ok->setFocus();
}

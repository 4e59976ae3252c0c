#include "members/MembersTab.h"

#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/Hints.h"
#include "ui/StatusLabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

MembersTab::MembersTab(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("TabSheet1"));

    ListBox1 = makeListBox(this, QStringLiteral("ListBox1"));
    QLabel* listLabel = makeLabel(this, QStringLiteral("ListBox1Label"), QStringLiteral("Список соклановцев"), ListBox1);
    Button9 = makeButton(this, QStringLiteral("Button9"), QStringLiteral("Обновить"));
    setHint(Button9, QStringLiteral("Нажав на эту кнопку вы сможете обновить данные в списках соклановцев"));
    Button8 = makeButton(this, QStringLiteral("Button8"), QStringLiteral("Загрузить из сервера"));
    setHint(Button8, QStringLiteral("Вы можете загрузить существующие профили соклановцев из сервера для дальнейшего "
                                    "просмотра их инфы"));
    Button13 = makeButton(this, QStringLiteral("Button13"), QStringLiteral("Выгрузить на сервер"));
    setHint(Button13, QStringLiteral("Вы можете выгрузить свою инфу на сервер для того, чтобы её смогли увидеть "
                                     "соклановцы без возможности её редактирования"));
    Label40 = makeFtpStatusLabel(this, QStringLiteral("Label40"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(listLabel, 0, 0);
    layout->addWidget(ListBox1, 1, 0, 4, 1);
    layout->addWidget(Button9, 5, 0);
    layout->addWidget(Button8, 6, 0);
    layout->addWidget(Button13, 7, 0);
    layout->addWidget(Label40, 8, 0);

    m_context.onClick(Button9, [this] { m_context.refreshLists(); });
}

void MembersTab::attachCreateWindow(TForm2* createWindow)
{
    m_createWindow = createWindow;
}

void MembersTab::readRememberedSignIn()
{
}

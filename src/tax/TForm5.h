#pragma once

#include <QWidget>

class AppContext;

// "Ресурсы, которые я не нашла в списке": what the counting could not price.
class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(AppContext& context, QWidget* parent = nullptr);

    // The settings tab's button: the window with an empty table.
    void showEmptyTable();

private:
    AppContext& m_context;
};

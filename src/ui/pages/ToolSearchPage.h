#pragma once
#include <QWidget>

class QLineEdit;
class QListWidget;
class QStackedWidget;

// The full-screen tool search of the mobile layout. Closes with the chosen
// tool's id, or "" when the user goes back.
class ToolSearchPage : public QWidget {
    Q_OBJECT
public:
    explicit ToolSearchPage(QWidget* parent = nullptr);
    QLineEdit* field() const { return field_; }
    QListWidget* results() const { return list_; }
    bool showsEmptyState() const;

signals:
    void closed(const QString& toolId);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    void refresh();
    QLineEdit* field_ = nullptr;
    QListWidget* list_ = nullptr;
    QStackedWidget* body_ = nullptr;
};

/*
 * Declares the profile lookup widget. The number field and its button start query, the status view
 * shows busy and error states, and profile_ holds the avatar, nickname, signature and the fields_
 * layout refilled on each result. avatar_ is typed as a plain QWidget and cast back in the source
 * file.
 */
#pragma once
#include <QWidget>

class LoadRunner;
class QLabel;
class QLineEdit;
class StateView;
class QVBoxLayout;
class SpinnerButton;
namespace qq_avatar {
struct Profile;
}

// The public profile of a QQ account: avatar, nickname, signature and fields.
class QqAvatarTool : public QWidget {
    Q_OBJECT
public:
    explicit QqAvatarTool(QWidget* parent = nullptr);

private:
    void query();
    void setLoading(bool on);
    void showProfile(const qq_avatar::Profile& profile);
    void loadAvatar(const QString& url);

    QLineEdit* number_;
    SpinnerButton* button_;
    StateView* status_;
    QWidget* profile_;
    QWidget* avatar_;
    QLabel* nickname_;
    QLabel* signature_;
    QVBoxLayout* fields_;
    bool configured_;
    LoadRunner* loads_;
};

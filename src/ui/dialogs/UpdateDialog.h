#pragma once
#include "service/UpdateService.h"
#include <QDialog>
#include <optional>

class QButtonGroup;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;

// The modal update dialog: checks for an update as soon as it opens, shows
// the result in one of four states, lets the user choose a download source
// and downloads and opens the package. Esc and the close box act as "取消",
// which also cancels a download in progress.
class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    enum class State { checking, noUpdate, hasUpdate, error };

    // Opens the dialog over the caller's window (window-modal) and starts the check.
    static UpdateDialog* open(QWidget* caller);
    explicit UpdateDialog(QWidget* parent = nullptr);

    State state() const { return state_; }
    bool isDownloading() const { return downloading_; }
    double progress() const { return progress_; }
    int selectedMirror() const { return selectedMirror_; }
    void selectMirror(int index);
    const std::optional<UpdateResult>& result() const { return result_; }

    void checkUpdate();
    void downloadUpdate();
    // Shows a result as if the check had delivered it (also used by the check);
    // a result with an error shows the error state.
    void showResult(const UpdateResult& result);

    void reject() override;

    // The notice after a finished download: where the package is, and whether
    // it was started, only its folder opened, or nothing could be opened.
    static QString resultText(UpdateService::OpenResult opened, const QString& file);

protected:
    void changeEvent(QEvent* e) override;

private:
    void setState(State state);
    void rebuild();
    QWidget* buildChecking();
    QWidget* buildNoUpdate();
    QWidget* buildHasUpdate();
    QWidget* buildError();
    QList<DownloadMirror> enabledMirrors() const;
    QPushButton* addButton(const QString& text, bool filled);

    State state_ = State::checking;
    std::optional<UpdateResult> result_;
    QString errorText_;
    int selectedMirror_ = -1;
    bool downloading_ = false;
    bool closed_ = false;
    double progress_ = 0.0;
    int checkId_ = 0;

    QVBoxLayout* contentArea_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    QWidget* content_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QWidget* progressBox_ = nullptr;
    QPushButton* downloadBtn_ = nullptr;
    QList<QWidget*> chips_;
};

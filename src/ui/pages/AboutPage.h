#pragma once
#include <QDialog>
#include <QList>
#include <QWidget>

// The application's identity (icon, name, version from the build, tool count
// from the catalogue) with the update check and the open-source licences.
class AboutPage : public QWidget {
    Q_OBJECT
public:
    explicit AboutPage(QWidget* parent = nullptr);
    static QString description(int toolCount);
    static int toolCount();
};

// The licences of every third-party component compiled into the application,
// as bundled from the packages' copyright files.
class LicenseDialog : public QDialog {
    Q_OBJECT
public:
    struct Component {
        QString id;
        QString name;
        QString package;
    };
    explicit LicenseDialog(QWidget* parent = nullptr);
    static QList<Component> components();
    // The bundled licence text of a component ("" when missing).
    static QString licenseText(const QString& id);
};

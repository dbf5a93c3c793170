#pragma once
#include <QList>
#include <QString>

struct MediaSubcategory {
    QString id;
    QString name;
    QString description;
    QString apiUrl;        // "api_url"
    QString thumbnailUrl;  // "thumbnail_url"
};

struct MediaCategory {
    QString id;
    QString name;
    bool enabled = true;
    QList<MediaSubcategory> subcategories;
};

// The media-types document: sources of the random cinema.
struct MediaTypes {
    QList<MediaCategory> categories;
};

#pragma once
// The car lookup: the reply of the car endpoint read into result rows.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace car_info {

inline constexpr const char* kEmptyKeyword = "请输入车辆品牌或型号";
inline constexpr const char* kQueryFailed = "查询失败";

struct Row {
    QString name;    // "name", else "title", else "-"
    QString price;   // "price", else "-"
    QString detail;  // the first two other entries in the reply's key order, "key: value" joined by " · "
};

struct Outcome {
    QList<Row> rows;
    QString error;  // set on failure
};

// Nothing or a status other than 200 fails with kQueryFailed. The rows are an
// object's "data" list, else its "list" list, or a bare list; entries that are
// not objects read as {}. An object or array where a name, price or detail
// belongs fails with "数据格式错误".
Outcome fromReply(std::optional<int> status, const QByteArray& body, const QByteArray& contentType);

}  // namespace car_info

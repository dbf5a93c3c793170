#pragma once
#include <QString>
#include <initializer_list>
#include <utility>

// The few interface texts looked up by key. The language is always "zh-CN".
class Language {
public:
    using Table = std::initializer_list<std::pair<const char*, const char*>>;
    static Language& instance();

    void initialize() { code_ = QStringLiteral("zh-CN"); }
    // Loads Qt's own Chinese texts (the file chooser's "Look in", "Open",
    // "Cancel", the editors' context menus) when they are installed; false
    // when they are not (Qt then speaks English).
    static bool installQtTranslations();
    QString code() const { return code_; }

    QString home() const { return s({{"zh-CN", "首页"}, {"en-US", "Home"}}); }
    QString settings() const { return s({{"zh-CN", "设置"}, {"en-US", "Settings"}}); }
    QString about() const { return s({{"zh-CN", "关于"}, {"en-US", "About"}}); }
    QString searchTools() const { return s({{"zh-CN", "搜索工具..."}, {"en-US", "Search tools..."}}); }
    QString noToolsFound() const { return s({{"zh-CN", "未找到工具"}, {"en-US", "No tools found"}}); }
    QString retry() const { return s({{"zh-CN", "重试"}, {"en-US", "Retry"}}); }
    QString confirm() const { return s({{"zh-CN", "确认"}, {"en-US", "Confirm"}}); }
    QString cancel() const { return s({{"zh-CN", "取消"}, {"en-US", "Cancel"}}); }
    QString error() const { return s({{"zh-CN", "错误"}, {"en-US", "Error"}}); }
    QString checkUpdate() const { return s({{"zh-CN", "检查更新"}, {"en-US", "Check Update"}}); }

    // The table's text for the current code, else its "zh-CN" text, else "".
    // Public so tests can exercise the rule with tables of their own.
    QString s(Table table) const;

private:
    Language() = default;
    QString code_ = QStringLiteral("zh-CN");
};

// Global accessor.
inline Language& lang() { return Language::instance(); }

/*
 * Data-driven QtTest cases for the calculator kernels: number formatting, expression evaluation,
 * scientific functions, timestamp conversion, number bases, unit conversion and the command-line
 * front end. Each slot ending in _data fills a row table, and QtTest runs the slot of the same
 * name once per row, reading the columns with QFETCH or comparing against one with QTEST. Results
 * that depend on local time run inside a ZoneScope, which sets TZ and restores it when the scope
 * ends. The command-line cases start the program as a child process through CliRunner's runCli and
 * verifyCli; that child inherits the TZ set here.
 */
#include "CliRunner.h"
#include "logic/calculator/calculator_tool.h"
#include "logic/calculator/number_base.h"
#include "logic/shared/number_format.h"
#include "logic/calculator/timestamp_converter.h"
#include "logic/calculator/unit_converter.h"
#include <QtTest>
#include <cmath>
#include <ctime>
#include <limits>

namespace {
// Switches the process time zone for one test and restores it afterwards.
class ZoneScope {
public:
    // Remembers both the old value and whether TZ existed at all, because an empty TZ and an unset
    // one are different settings to the C library.
    explicit ZoneScope(const char* zone) : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // tzset makes the C runtime re-read TZ; without it, local-time conversions could keep
        // using the previous zone.
        tzset();
    }
    ~ZoneScope()
    {
        // Restores exactly the earlier state: the old value if there was one, otherwise no TZ at
        // all, and then re-reads it.
        if (had_) qputenv("TZ", old_);
        else qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray old_;
    bool had_;
};
}  // namespace

// Each private slot is one test, and each slot ending in _data supplies the rows for the slot of
// the same name.
class TestCalculators : public QObject {
    Q_OBJECT
private slots:
    void trimmedFixed_data();
    void trimmedFixed();
    void calculator_data();
    void calculator();
    void calculatorTokens();
    void scientific_data();
    void scientific();
    void scientificErrors_data();
    void scientificErrors();
    void timestampConversion_data();
    void timestampConversion();
    void timestampInvalid_data();
    void timestampInvalid();
    void timestampExtremes();
    void dateTimeToTimestamp();
    void numberBase_data();
    void numberBase();
    void units_data();
    void units();
    void unitTable();
    void cli_data();
    void cli();
    void cliTimestampZones();
};

void TestCalculators::trimmedFixed_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    // formatTrimmedFixed rounds to at most the given number of decimals and drops trailing zeros,
    // so 3.0 prints as "3".
    QTest::newRow("whole") << 3.0 << 8 << "3";
    // 1/512 is 0.001953125 exactly, a true tie at 8 decimals; the expected ...313 shows ties round
    // away from zero, and the next row shows the same for negatives.
    QTest::newRow("tie rounds away") << 1.0 / 512 << 8 << "0.00195313";
    QTest::newRow("negative tie") << -1.0 / 512 << 8 << "-0.00195313";
    QTest::newRow("trailing zeros") << 0.5 << 8 << "0.5";
    QTest::newRow("1e22 all digits") << 1e22 << 8 << "10000000000000000000000";
    // 2^70 is beyond the int64 range and still prints with all of its digits, so the formatting
    // cannot go through a 64-bit integer.
    QTest::newRow("beyond int64") << std::ldexp(1.0, 70) << 6 << "1180591620717411303424";
    // Negative zero, and a negative value that rounds to zero, both print "0" without a minus
    // sign.
    QTest::newRow("-0") << -0.0 << 8 << "0";
    QTest::newRow("tiny negative rounds to 0") << -1e-12 << 8 << "0";
    // 1/0.3048 = 3.2808398…; at six decimals that is 3.280840, and trimming the zero gives
    // "3.28084".
    QTest::newRow("six decimals") << 1.0 / 0.3048 << 6 << "3.28084";
    // A non-finite value gives the empty string, not text.
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 6 << "";
}

void TestCalculators::trimmedFixed()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QTEST(formatTrimmedFixed(value, decimals), "expected");
}

void TestCalculators::calculator_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    // evaluate returns the display text, and "错误" is the text shown for a failed evaluation.
    QTest::newRow("precedence") << "2+3×4" << "14";
    QTest::newRow("parentheses") << "(2+3)×4" << "20";
    QTest::newRow("decimal") << "7÷2" << "3.5";
    QTest::newRow("third") << "1÷3" << "0.33333333";
    QTest::newRow("0.1+0.2") << "0.1+0.2" << "0.3";
    QTest::newRow("whole quotient") << "6÷2" << "3";
    // The expected values match % being read as ÷100 spliced into the text: 50% is 50÷100 = 0.5,
    // 200+10% is 200+0.1, and 10%5 becomes 10÷1005 = 0.00995025.
    QTest::newRow("percent") << "50%" << "0.5";
    QTest::newRow("percent sum") << "200+10%" << "200.1";
    QTest::newRow("percent joins digits") << "10%5" << "0.00995025";
    QTest::newRow("div zero") << "1÷0" << "错误";
    QTest::newRow("zero div zero") << "0÷0" << "错误";
    // Incomplete input is forgiven: a trailing operator is ignored, a lone "(" gives 0 and an
    // unclosed parenthesis is closed at the end.
    QTest::newRow("missing operand") << "5+" << "5";
    QTest::newRow("lone paren") << "(" << "0";
    QTest::newRow("unclosed") << "(2+3" << "5";
    // Unary minus may repeat, but a leading + or × is an error.
    QTest::newRow("double minus") << "--5" << "5";
    QTest::newRow("minus paren") << "-(2)" << "-2";
    QTest::newRow("leading plus") << "+5" << "错误";
    QTest::newRow("leading times") << "×5" << "错误";
    // Parsing stops at the unmatched ")" and the leftover "3" is ignored, so the result is 2.
    QTest::newRow("leftover tokens") << "2)3" << "2";
    QTest::newRow("two points") << "1.2.3" << "错误";
    QTest::newRow("lone point") << "." << "错误";
    // A number may end or begin with a point, but two points in one number, or a point alone, is
    // an error.
    QTest::newRow("trailing point") << "1.+1" << "2";
    QTest::newRow("leading point") << ".5×2" << "1";
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("left assoc") << "8-3-2" << "3";
    QTest::newRow("left assoc div") << "8÷4÷2" << "1";
    // 1e11 × 1e11 = 1e22, which fits in a double exactly and is printed with all of its digits.
    QTest::newRow("huge whole") << "100000000000×100000000000" << "10000000000000000000000";
    // 1e200 × 1e200 overflows the double range, so the result is the error text instead of
    // infinity.
    QTest::newRow("overflow") << "1" + QString(200, '0') + "×1" + QString(200, '0') << "错误";
    QTest::newRow("ascii operators") << "6*7/2" << "21";
    // Nesting depth is limited: 500 open parentheses still work, while 10000 parentheses or 10000
    // minus signs give the error text.
    QTest::newRow("10000 parens") << QString(10000, '(') + "1" << "错误";
    QTest::newRow("10000 minus") << QString(10000, '-') + "1" << "错误";
    QTest::newRow("deep but allowed") << QString(500, '(') + "2" << "2";
}

void TestCalculators::calculator()
{
    QFETCH(QString, expression);
    QTEST(calculator_tool::evaluate(expression), "expected");
}

void TestCalculators::calculatorTokens()
{
    // "×" is replaced before tokenizing, so the tokenizer drops it like a blank.
    QCOMPARE(calculator_tool::tokenize("12.5×(3-x)a"), QStringList({"12.5", "(", "3", "-", "x", ")", "a"}));
    // ASCII * stays a token of its own, unlike ×.
    QCOMPARE(calculator_tool::tokenize("2*3"), QStringList({"2", "*", "3"}));
    // Letter runs such as sin and pi stay whole tokens, and ², ⁻¹, √, ! and π each become one
    // token.
    QCOMPARE(calculator_tool::tokenize("2sin(30)²+e^π - √16!⁻¹ pi"),
             QStringList({"2", "sin", "(", "30", ")", "²", "+", "e", "^", "π", "-", "√", "16", "!", "⁻¹", "pi"}));
    // "⁻" alone is no operator.
    QCOMPARE(calculator_tool::tokenize("4⁻2"), QStringList({"4", "2"}));
}

// Expected values are python's math (math.sin(math.radians(30)), math.factorial,
// math.pow, ...) printed with repr, and the display text python's value gets in
// this screen's format; the kernel must agree to 12 significant digits.
// Whole multiples of 90° are exact here (sin(180) is 0, not python's 1.2e-16).
void TestCalculators::scientific_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("radians");
    QTest::addColumn<double>("python");
    QTest::addColumn<QString>("display");
    QTest::newRow("sin(30)") << "sin(30)" << false << 0.49999999999999994 << "0.5";
    QTest::newRow("cos(60)") << "cos(60)" << false << 0.5000000000000001 << "0.5";
    QTest::newRow("tan(45)") << "tan(45)" << false << 0.9999999999999999 << "1";
    QTest::newRow("sin(30)+√16") << "sin(30)+√16" << false << 4.5 << "4.5";
    QTest::newRow("asin(0.5)") << "asin(0.5)" << false << 30.000000000000004 << "30";
    QTest::newRow("acos(0.2)") << "acos(0.2)" << false << 78.46304096718453 << "78.46304097";
    QTest::newRow("atan(1)") << "atan(1)" << false << 45.0 << "45";
    QTest::newRow("sin(1000)") << "sin(1000)" << false << -0.9848077530122079 << "-0.98480775";
    QTest::newRow("cos(-120)") << "cos(-120)" << false << -0.4999999999999998 << "-0.5";
    QTest::newRow("tan(-30)") << "tan(-30)" << false << -0.5773502691896257 << "-0.57735027";
    QTest::newRow("sin(1) rad") << "sin(1)" << true << 0.8414709848078965 << "0.84147098";
    QTest::newRow("cos(π) rad") << "cos(π)" << true << -1.0 << "-1";
    QTest::newRow("tan(1.5) rad") << "tan(1.5)" << true << 14.101419947171719 << "14.10141995";
    QTest::newRow("tan(90) rad") << "tan(90)" << true << -1.995200412208242 << "-1.99520041";
    QTest::newRow("asin(1) rad") << "asin(1)" << true << 1.5707963267948966 << "1.57079633";
    QTest::newRow("acos(-0.3) rad") << "acos(-0.3)" << true << 1.8754889808102941 << "1.87548898";
    QTest::newRow("atan(-2) rad") << "atan(-2)" << true << -1.1071487177940904 << "-1.10714872";
    QTest::newRow("√2") << "√2" << false << 1.4142135623730951 << "1.41421356";
    QTest::newRow("sqrt(0.0001)") << "sqrt(0.0001)" << false << 0.01 << "0.01";
    QTest::newRow("2^0.5") << "2^0.5" << false << 1.4142135623730951 << "1.41421356";
    QTest::newRow("1.5^2.5") << "1.5^2.5" << false << 2.7556759606310752 << "2.75567596";
    // 2^3^2 is 512 = 2^9, so ^ groups from the right (left to right would give 64).
    QTest::newRow("2^3^2") << "2^3^2" << false << 512.0 << "512";
    QTest::newRow("2^-1") << "2^-1" << false << 0.5 << "0.5";
    QTest::newRow("(-8)^3") << "(-8)^3" << false << -512.0 << "-512";
    // -2² is -4 while (-2)² is 4: squaring binds tighter than unary minus.
    QTest::newRow("-2²") << "-2²" << false << -4.0 << "-4";
    QTest::newRow("(-2)²") << "(-2)²" << false << 4.0 << "4";
    QTest::newRow("1.1²") << "1.1²" << false << 1.2100000000000002 << "1.21";
    QTest::newRow("3!") << "3!" << false << 6.0 << "6";
    QTest::newRow("-3!") << "-3!" << false << -6.0 << "-6";
    QTest::newRow("0!") << "0!" << false << 1.0 << "1";
    // 20! is exact in a double; 25! is not, and its display shows every digit of the double value,
    // not the exact integer.
    QTest::newRow("20!") << "20!" << false << 2.43290200817664e+18 << "2432902008176640000";
    QTest::newRow("25!") << "25!" << false << 1.5511210043330986e+25 << "15511210043330986055303168";
    // √16! is √(16!) = √20922789888000 ≈ 4574143.62, so ! binds tighter than √, while √(16)! is 4!
    // = 24.
    QTest::newRow("√16!") << "√16!" << false << 4574143.623455652 << "4574143.62345565";
    QTest::newRow("√(16)!") << "√(16)!" << false << 24.0 << "24";
    // ⁻¹ is the reciprocal: 4⁻¹ = 0.25.
    QTest::newRow("4⁻¹") << "4⁻¹" << false << 0.25 << "0.25";
    QTest::newRow("7⁻¹") << "7⁻¹" << false << 0.14285714285714285 << "0.14285714";
    // log is base 10 and ln is the natural logarithm.
    QTest::newRow("log(1000)") << "log(1000)" << false << 3.0 << "3";
    QTest::newRow("log(2)") << "log(2)" << false << 0.3010299956639812 << "0.30103";
    QTest::newRow("ln(10)") << "ln(10)" << false << 2.302585092994046 << "2.30258509";
    QTest::newRow("e^2") << "e^2" << false << 7.38905609893065 << "7.3890561";
    QTest::newRow("e^-1") << "e^-1" << false << 0.36787944117144233 << "0.36787944";
    QTest::newRow("exp(10.5)") << "exp(10.5)" << false << 36315.502674246636 << "36315.50267425";
    QTest::newRow("e") << "e" << false << 2.718281828459045 << "2.71828183";
    QTest::newRow("π") << "π" << false << 3.141592653589793 << "3.14159265";
    // A number, constant, postfix or function directly after another value multiplies it: 2π, π2,
    // 3!2 = 12 and 2sin(30).
    QTest::newRow("2π") << "2π" << false << 6.283185307179586 << "6.28318531";
    QTest::newRow("π2") << "π2" << false << 6.283185307179586 << "6.28318531";
    QTest::newRow("3!2") << "3!2" << false << 12.0 << "12";
    QTest::newRow("2sin(30)") << "2sin(30)" << false << 0.9999999999999999 << "1";
    QTest::newRow("sin(30)²") << "sin(30)²" << false << 0.24999999999999994 << "0.25";
    QTest::newRow("2+3×4²") << "2+3×4²" << false << 50.0 << "50";
    QTest::newRow("1÷3+sin(45)") << "1÷3+sin(45)" << false << 1.0404401145198807 << "1.04044011";
    QTest::newRow("ln(e^5)") << "ln(e^5)" << false << 5.0 << "5";
    // Multiples of 90° give exactly 0 or ±1, so these rows expect "0" even though python's value
    // is about 1e-16.
    QTest::newRow("sin(180)") << "sin(180)" << false << 1.2246467991473532e-16 << "0";
    QTest::newRow("cos(90)") << "cos(90)" << false << 6.123233995736766e-17 << "0";
    QTest::newRow("sin(-450)") << "sin(-450)" << false << -1.0 << "-1";
    QTest::newRow("tan(180)") << "tan(180)" << false << -1.2246467991473532e-16 << "0";
    // In radians mode the same sin(30) is the sine of 30 radians.
    QTest::newRow("sin(30) rad") << "sin(30)" << true << -0.9880316240928618 << "-0.98803162";
    QTest::newRow("asin(0.5) rad") << "asin(0.5)" << true << 0.5235987755982989 << "0.52359878";
    // 170! is the largest factorial allowed and is displayed with every digit of its double value.
    QTest::newRow("170!") << "170!" << false << 7.257415615307999e+306 << "7257415615307999035000409552389120608827966709338672972033695300399547002583377670474344670278242102408097907861238550157714853728486089009090307603414132533722781480131911686126332203151272650210002654195352570636180352054340452988779145604072934785859275739352751116538254073205088145713533699380672987136";
}

void TestCalculators::scientific()
{
    QFETCH(QString, expression);
    QFETCH(bool, radians);
    QFETCH(double, python);
    const auto unit = radians ? calculator_tool::AngleUnit::Radians : calculator_tool::AngleUnit::Degrees;
    const calculator_tool::Outcome outcome = calculator_tool::calculate(expression, unit);
    // On failure, the kernel's error text becomes the test message.
    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    // The relative bound 1e-12 gives the 12 significant digits; the added 1e-15 covers expected
    // values near zero, e.g. for sin(180), 1.2e-16 is within 1e-15 of the kernel's 0.
    QVERIFY2(std::abs(outcome.value - python) <= 1e-12 * std::abs(python) + 1e-15,
             qPrintable(QString::number(outcome.value, 'g', 17)));
    // The display text is checked separately, since rounding to 8 decimals can hide a wrong value.
    QTEST(calculator_tool::evaluate(expression, unit), "display");
}

void TestCalculators::scientificErrors_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("radians");
    QTest::addColumn<QString>("expected");
    // Detailed error templates; %1 is filled with the function name.
    const QString trig = "错误：%1 的参数必须在 -1 到 1 之间";
    const QString logarithm = "错误：%1 的参数必须大于 0";
    const QString root = "错误：负数不能开平方根";
    const QString factorial = "错误：阶乘只适用于 0 到 170 的整数";
    const QString tan = "错误：tan 在 90° 的奇数倍处无定义";
    QTest::newRow("asin(2)") << "asin(2)" << false << trig.arg("asin");
    QTest::newRow("acos(-1.5) rad") << "acos(-1.5)" << true << trig.arg("acos");
    QTest::newRow("ln(0)") << "ln(0)" << false << logarithm.arg("ln");
    QTest::newRow("log(-1)") << "log(-1)" << false << logarithm.arg("log");
    QTest::newRow("√-4") << "√-4" << false << root;
    QTest::newRow("sqrt(2-3)") << "sqrt(2-3)" << false << root;
    // tan fails at every odd multiple of 90°, including negative ones and 90+720.
    QTest::newRow("tan(90)") << "tan(90)" << false << tan;
    QTest::newRow("tan(-270)") << "tan(-270)" << false << tan;
    QTest::newRow("tan(90+360×2)") << "tan(90+360×2)" << false << tan;
    // Factorial accepts only whole numbers from 0 to 170.
    QTest::newRow("2.5!") << "2.5!" << false << factorial;
    QTest::newRow("171!") << "171!" << false << factorial;
    QTest::newRow("(-1)!") << "(-1)!" << false << factorial;
    // (-8)^(1÷3) is an error even though -2 is a real cube root: any non-integer power of a
    // negative number is refused.
    QTest::newRow("negative base") << "(-8)^(1÷3)" << false << "错误：负数的非整数次幂无定义";
    QTest::newRow("unknown function") << "sinh(1)" << false << "错误：未知的名称 sinh";
    QTest::newRow("unknown letter") << "2x" << false << "错误：未知的名称 x";
    // Reciprocal of zero and overflow give only the bare "错误", with no explanation.
    QTest::newRow("0⁻¹") << "0⁻¹" << false << "错误";
    QTest::newRow("0^-1") << "0^-1" << false << "错误";
    QTest::newRow("exp overflow") << "e^1000" << false << "错误";
    QTest::newRow("power overflow") << "10^400" << false << "错误";
    QTest::newRow("factorial overflow") << "170!×171" << false << "错误";
    QTest::newRow("postfix without operand") << "²" << false << "错误";
    // The nesting limit also applies to chains of √ and of ^.
    QTest::newRow("10000 roots") << QString(10000, QChar(u'√')) + "16" << false << "错误";
    QTest::newRow("10000 powers") << QString("2^").repeated(10000) + "1" << false << "错误";
}

void TestCalculators::scientificErrors()
{
    QFETCH(QString, expression);
    QFETCH(bool, radians);
    const QString result = calculator_tool::evaluate(expression, radians ? calculator_tool::AngleUnit::Radians
                                                                          : calculator_tool::AngleUnit::Degrees);
    QTEST(result, "expected");
    // isError must recognise the detailed messages as well as the bare one.
    QVERIFY(calculator_tool::isError(result));
}

void TestCalculators::timestampConversion_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("millis");
    QTest::addColumn<QString>("expected");
    QTest::newRow("epoch utc") << QByteArray("UTC") << "0" << false
                               << "1970-01-01 00:00:00.000\nUTC: 1970-01-01 00:00:00.000Z\n秒级: 0\n毫秒级: 0";
    // Surrounding blanks are trimmed; in Shanghai (UTC+8) the epoch is 08:00 local time.
    QTest::newRow("epoch shanghai") << QByteArray("Asia/Shanghai") << " 0 " << false
                                    << "1970-01-01 08:00:00.000\nUTC: 1970-01-01 00:00:00.000Z\n秒级: 0\n毫秒级: 0";
    // 1700000000 s is 2023-11-14 22:13:20 UTC, which is 06:13:20 the next day in UTC+8.
    const QString nov = "2023-11-15 06:13:20.000\nUTC: 2023-11-14 22:13:20.000Z\n秒级: 1700000000\n毫秒级: 1700000000000";
    QTest::newRow("seconds") << QByteArray("Asia/Shanghai") << "1700000000" << false << nov;
    // The millis flag chooses the unit, so 1700000000000 ms is the same instant as the seconds
    // row.
    QTest::newRow("millis") << QByteArray("Asia/Shanghai") << "1700000000000" << true << nov;
    // -1500 ms shows 23:59:58.500, yet the seconds line says -1, not -2: the seconds value is
    // truncated toward zero.
    QTest::newRow("negative millis") << QByteArray("UTC") << "-1500" << true
                                     << "1969-12-31 23:59:58.500\nUTC: 1969-12-31 23:59:58.500Z\n秒级: -1\n毫秒级: -1500";
    // A leading zero does not mean octal: 010 is ten seconds.
    QTest::newRow("leading zero is decimal") << QByteArray("UTC") << "010" << false
                                             << "1970-01-01 00:00:10.000\nUTC: 1970-01-01 00:00:10.000Z\n秒级: 10\n毫秒级: 10000";
    // A 0x prefix reads the number as hex: 0x10 is 16 ms.
    QTest::newRow("hex") << QByteArray("UTC") << "0x10" << true
                         << "1970-01-01 00:00:00.016\nUTC: 1970-01-01 00:00:00.016Z\n秒级: 0\n毫秒级: 16";
    // 8640000000000000 ms (100,000,000 days) is the largest value accepted; one more ms is refused
    // below.
    QTest::newRow("max millis") << QByteArray("UTC") << "8640000000000000" << true
                                << "275760-09-13 00:00:00.000\nUTC: 275760-09-13 00:00:00.000Z\n秒级: 8640000000000\n毫秒级: 8640000000000000";
}

void TestCalculators::timestampConversion()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, input);
    QFETCH(bool, millis);
    const ZoneScope scope(zone.constData());
    const timestamp_converter::Conversion c = timestamp_converter::convertTimestamp(input, millis);
    QCOMPARE(c.kind, timestamp_converter::Conversion::Ok);
    QTEST(c.text, "expected");
}

void TestCalculators::timestampInvalid_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("millis");
    QTest::newRow("letters") << "abc" << false;
    // Each row must be refused: beyond int64, out of the date range, wrapping when seconds are
    // multiplied by 1000, non-ASCII digits, a sign or prefix with no digits, or a fraction.
    QTest::newRow("beyond int64") << "9223372036854775808" << false;
    QTest::newRow("1e13 seconds") << "10000000000000" << false;
    QTest::newRow("seconds that would wrap") << "18446744073709552" << false;
    QTest::newRow("millis just beyond") << "8640000000000001" << true;
    QTest::newRow("full-width digit") << "１" << false;
    QTest::newRow("bare sign") << "-" << false;
    QTest::newRow("bare hex prefix") << "0x" << false;
    QTest::newRow("decimal point") << "1.5" << false;
}

void TestCalculators::timestampInvalid()
{
    QFETCH(QString, input);
    QFETCH(bool, millis);
    const timestamp_converter::Conversion c = timestamp_converter::convertTimestamp(input, millis);
    QCOMPARE(c.kind, timestamp_converter::Conversion::Invalid);
    // The message is "无效的时间戳: " (8 characters) followed by something, so it must be longer than 8.
    QVERIFY2(c.text.startsWith("无效的时间戳: ") && c.text.size() > 8, qPrintable(c.text));
    // Input of blanks only is Empty, a separate kind from Invalid.
    QCOMPARE(timestamp_converter::convertTimestamp("   ", millis).kind, timestamp_converter::Conversion::Empty);
}

void TestCalculators::timestampExtremes()
{
    // With true the text is in UTC and ends in Z; -8640000000000000 ms is the lower bound,
    // mirroring the upper one.
    QCOMPARE(timestamp_converter::formatDateTime(-8640000000000000, true), "-271821-04-20 00:00:00.000Z");
    QCOMPARE(timestamp_converter::formatDateTime(-1, true), "1969-12-31 23:59:59.999Z");
    // -62135596800000 ms is 0001-01-01; one day earlier is printed as year 0000, not year -1.
    QCOMPARE(timestamp_converter::formatDateTime(-62135596800000 - 86400000, true), "0000-12-31 00:00:00.000Z");
    // parseInteger covers the whole int64 range, accepts a sign before a hex prefix, and returns
    // no value for 2^63.
    QCOMPARE(timestamp_converter::parseInteger("-9223372036854775808"), std::numeric_limits<qint64>::min());
    QCOMPARE(timestamp_converter::parseInteger("+0x7fffffffffffffff"), std::numeric_limits<qint64>::max());
    QVERIFY(!timestamp_converter::parseInteger("0x8000000000000000"));
}

void TestCalculators::dateTimeToTimestamp()
{
    const ZoneScope scope("Asia/Shanghai");
    // 06:13:00 in UTC+8 is 22:13:00 UTC, 20 s before 1700000000, hence 1699999980.
    QCOMPARE(timestamp_converter::convertDateTime(QDate(2023, 11, 15), 6, 13),
             "秒级时间戳: 1699999980\n毫秒级时间戳: 1699999980000\n日期时间: 2023-11-15 06:13:00.000");
    // Local midnight of 1970-01-01 in UTC+8 is 8 hours before the epoch: -28800 s.
    QCOMPARE(timestamp_converter::convertDateTime(QDate(1970, 1, 1), 0, 0),
             "秒级时间戳: -28800\n毫秒级时间戳: -28800000\n日期时间: 1970-01-01 00:00:00.000");
}

void TestCalculators::numberBase_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("base");
    QTest::addColumn<QStringList>("expected");  // bin, oct, dec, hex; empty = invalid
    QTest::newRow("255") << "255" << 10 << QStringList{"11111111", "377", "255", "FF"};
    QTest::newRow("ff") << "ff" << 16 << QStringList{"11111111", "377", "255", "FF"};
    QTest::newRow("FF") << " FF " << 16 << QStringList{"11111111", "377", "255", "FF"};
    // A negative value keeps a minus sign before the magnitude in every base, not a
    // two's-complement pattern.
    QTest::newRow("negative") << "-10" << 10 << QStringList{"-1010", "-12", "-10", "-A"};
    QTest::newRow("10 in 16") << "10" << 16 << QStringList{"10000", "20", "16", "10"};
    // The int64 minimum converts although its magnitude, 2^63, has no positive int64 form.
    QTest::newRow("min") << "-9223372036854775808" << 10
                         << QStringList{"-1" + QString(63, '0'), "-1" + QString(21, '0'), "-9223372036854775808",
                                        "-8000000000000000"};
    QTest::newRow("max") << "7fffffffffffffff" << 16
                         << QStringList{QString(63, '1'), "7" + QString(20, '7'), "9223372036854775807",
                                        "7FFFFFFFFFFFFFFF"};
    // One past either int64 end is refused.
    QTest::newRow("2^63") << "9223372036854775808" << 10 << QStringList{};
    QTest::newRow("-2^63-1") << "-9223372036854775809" << 10 << QStringList{};
    // Unlike the timestamp parser, number_base refuses 0x and 0b prefixes.
    QTest::newRow("0x prefix") << "0x1F" << 16 << QStringList{};
    QTest::newRow("0b prefix") << "0b1" << 2 << QStringList{};
    QTest::newRow("digit out of base") << "102" << 2 << QStringList{};
    QTest::newRow("8 in octal") << "8" << 8 << QStringList{};
    QTest::newRow("g in hex") << "g" << 16 << QStringList{};
    QTest::newRow("bare minus") << "-" << 10 << QStringList{};
    QTest::newRow("full-width") << "９" << 10 << QStringList{};
    // Blanks around the number are trimmed, but a blank inside it makes the input invalid.
    QTest::newRow("inner blank") << "1 0" << 10 << QStringList{};
}

void TestCalculators::numberBase()
{
    QFETCH(QString, input);
    QFETCH(int, base);
    QFETCH(QStringList, expected);
    const number_base::Conversion c = number_base::convert(input, base);
    // On error all four outputs are empty, and input of blanks only is not an error.
    QCOMPARE(c.error, expected.isEmpty());
    QCOMPARE(QStringList({c.binary, c.octal, c.decimal, c.hexadecimal}),
             expected.isEmpty() ? QStringList({"", "", "", ""}) : expected);
    QCOMPARE(number_base::errorText(16), "无效的 十六进制 数值");
    QVERIFY(!number_base::convert("  ", 10).error);
}

void TestCalculators::units_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("mile") << "长度" << "英里" << "米" << "1" << "1609.344";
    QTest::newRow("feet") << "长度" << "米" << "英尺" << "1" << "3.28084";
    QTest::newRow("swapped feet") << "长度" << "英尺" << "米" << "1" << "0.3048";
    QTest::newRow("GB") << "数据" << "GB" << "MB" << "1" << "1024";
    // Data units step by 1024: 1536 B is 1.5 KB.
    QTest::newRow("KB") << "数据" << "B" << "KB" << "1536" << "1.5";
    QTest::newRow("boil") << "温度" << "摄氏度(°C)" << "华氏度(°F)" << "100" << "212";
    // Temperatures use offsets as well as factors: 0 K is -273.15 °C, and 32 °F is 273.15 K.
    QTest::newRow("zero K") << "温度" << "开尔文(K)" << "摄氏度(°C)" << "0" << "-273.15";
    QTest::newRow("F to K") << "温度" << "华氏度(°F)" << "开尔文(K)" << "32" << "273.15";
    QTest::newRow("same unit") << "温度" << "摄氏度(°C)" << "摄氏度(°C)" << "36.6" << "36.6";
    // 1 m/s gives 3.599997 km/h, not 3.6: the stored factor is used as it is, without correcting
    // its rounding.
    QTest::newRow("rounded factor kept") << "速度" << "米/秒" << "千米/时" << "1" << "3.599997";
    QTest::newRow("blanks") << "重量" << "千克" << "克" << " 2 " << "2000";
    // Exponent notation is accepted: 1e3 km is 1000000 m.
    QTest::newRow("exponent") << "长度" << "千米" << "米" << "1e3" << "1000000";
    QTest::newRow("not a number") << "长度" << "米" << "厘米" << "abc" << "";
    // A comma is not a decimal separator, and non-finite inputs or results give the empty string.
    QTest::newRow("comma") << "长度" << "米" << "厘米" << "1,5" << "";
    QTest::newRow("overflow input") << "长度" << "米" << "厘米" << "1e999" << "";
    QTest::newRow("inf") << "长度" << "米" << "厘米" << "inf" << "";
    QTest::newRow("nan") << "长度" << "米" << "厘米" << "nan" << "";
    QTest::newRow("infinite result") << "长度" << "千米" << "毫米" << "1e308" << "";
    // An unknown category gives the empty string rather than an error value.
    QTest::newRow("unknown category") << "时间" << "秒" << "分" << "1" << "";
}

void TestCalculators::units()
{
    QFETCH(QString, category);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, input);
    QTEST(unit_converter::convertText(category, from, to, input), "expected");
}

void TestCalculators::unitTable()
{
    QStringList names;
    for (const unit_converter::Category& c : unit_converter::categories()) names << c.name;
    // Categories come back in this fixed order.
    QCOMPARE(names, QStringList({"长度", "重量", "面积", "体积", "速度", "数据", "温度"}));
    // Each category has a default pair of from and to units; for temperature both are °C.
    QCOMPARE(unit_converter::defaultUnits("长度"), std::pair(QString("毫米"), QString("厘米")));
    QCOMPARE(unit_converter::defaultUnits("温度"), std::pair(QString("摄氏度(°C)"), QString("摄氏度(°C)")));
    QVERIFY(unit_converter::unitNames("时间").isEmpty());
}

void TestCalculators::cli_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");  // exact stdout on success; the start of stderr otherwise
    QTest::newRow("calc") << QStringList{"calc", "2+3×4"} << 0 << "14\n";
    QTest::newRow("calc ascii") << QStringList{"calc", "(2+3)*4/8"} << 0 << "2.5\n";
    QTest::newRow("calc percent") << QStringList{"calc", "200+10%"} << 0 << "200.1\n";
    // "--" ends option parsing, so "-5+2" is read as the expression, not as an option.
    QTest::newRow("calc negative") << QStringList{"calc", "--", "-5+2"} << 0 << "-3\n";
    // Exit code 1 means the input could not be evaluated; 2 means the command line itself was
    // wrong.
    QTest::newRow("calc error") << QStringList{"calc", "1÷0"} << 1 << "tovik: 错误";
    QTest::newRow("calc missing") << QStringList{"calc"} << 2 << "tovik:";
    QTest::newRow("calc degrees") << QStringList{"calc", "sin(30)+√16"} << 0 << "4.5\n";
    // Degrees are the default, so asin(1) is 90; --rad switches to radians, giving 1 + 1.5707963 =
    // 2.57079633.
    QTest::newRow("calc asin degrees") << QStringList{"calc", "asin(1)"} << 0 << "90\n";
    QTest::newRow("calc radians") << QStringList{"calc", "--rad", "sin(pi/2)+asin(1)"} << 0 << "2.57079633\n";
    QTest::newRow("calc power words") << QStringList{"calc", "2^3^2 - 3!"} << 0 << "506\n";
    QTest::newRow("calc domain error") << QStringList{"calc", "ln(0)"} << 1 << "tovik: 错误：ln 的参数必须大于 0";
    QTest::newRow("calc tan 90") << QStringList{"calc", "tan(90)"} << 1 << "tovik: 错误：tan";
    QTest::newRow("ts invalid") << QStringList{"timestamp", "12345678901"} << 1 << "tovik: 无效的时间戳: 12345678901";
    QTest::newRow("ts bad date") << QStringList{"timestamp", "2023-02-30 00:00:00"} << 1 << "tovik: 无效的时间戳";
    // Without --to, all four bases are printed, each line prefixed with its base.
    QTest::newRow("base all") << QStringList{"base", "255", "--from", "10"} << 0 << "2: 11111111\n8: 377\n10: 255\n16: FF\n";
    QTest::newRow("base to") << QStringList{"base", "--from", "2", "--to", "16", "--", "-1010"} << 0 << "-A\n";
    QTest::newRow("base invalid") << QStringList{"base", "0x1F", "--from", "16"} << 1 << "tovik: 无效的 十六进制 数值";
    // A base outside 2, 8, 10 and 16, for --from or --to, is a usage error with code 2.
    QTest::newRow("base bad base") << QStringList{"base", "1", "--from", "3"} << 2 << "tovik:";
    QTest::newRow("base bad to") << QStringList{"base", "1", "--from", "10", "--to", "7"} << 2 << "tovik:";
    // English names such as length, mi and m are accepted alongside the Chinese ones.
    QTest::newRow("unit") << QStringList{"unit", "length", "1", "mi", "m"} << 0 << "1609.344\n";
    QTest::newRow("unit chinese") << QStringList{"unit", "温度", "0", "开尔文(K)", "摄氏度(°C)"} << 0 << "-273.15\n";
    QTest::newRow("unit negative") << QStringList{"unit", "--", "temperature", "-40", "C", "F"} << 0 << "-40\n";
    QTest::newRow("unit nan") << QStringList{"unit", "length", "abc", "m", "km"} << 1 << "tovik:";
    QTest::newRow("unit infinite") << QStringList{"unit", "length", "1e308", "km", "mm"} << 1 << "tovik:";
    // Units from different categories are a usage error (code 2), unlike a bad value (code 1).
    QTest::newRow("unit unknown") << QStringList{"unit", "length", "1", "m", "kg"} << 2 << "tovik:";
}

void TestCalculators::cli()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, out);
    // verifyCli runs the program with args and checks the exit code and the output column.
    verifyCli(args, code, out);
}

void TestCalculators::cliTimestampZones()
{
    // The child process reads TZ from the environment it inherits.
    {
        const ZoneScope scope("Asia/Shanghai");
        QCOMPARE(runCli({"timestamp", "1700000000"}).outText(), "2023-11-15 06:13:20\n");
        // The CLI picks seconds or milliseconds by itself, and prints local time without the
        // fraction, so ...999 ms shows the same second.
        QCOMPARE(runCli({"timestamp", "1700000000999"}).outText(), "2023-11-15 06:13:20\n");
        // A date-time argument prints the seconds and the milliseconds timestamps on two lines.
        QCOMPARE(runCli({"timestamp", "2023-11-15 06:13:20"}).outText(), "1700000000\n1700000000000\n");
    }
    {
        const ZoneScope scope("UTC");
        QCOMPARE(runCli({"timestamp", "0"}).outText(), "1970-01-01 00:00:00\n");
        QCOMPARE(runCli({"timestamp", "2023-11-14 22:13:20"}).outText(), "1700000000\n1700000000000\n");
        // With no argument the CLI prints the current time in seconds, compared within 60 s of
        // this process's clock.
        const CliResult now = runCli({"timestamp"});
        QCOMPARE(now.code, 0);
        const qint64 seconds = now.outText().trimmed().toLongLong();
        QVERIFY(qAbs(seconds - QDateTime::currentSecsSinceEpoch()) < 60);
    }
}

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCalculators)
#include "test_calculator_kernels.moc"

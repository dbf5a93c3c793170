/*
 * Adds the weather subcommand, which prints a city's current conditions as a single JSON line. run
 * trims the city and rejects an empty one. It then either parses a saved reply with
 * weather::fromReply, or checks the weather endpoint and fetches with dailyfetch::weather.
 * printWeather fails with exit code 1 when no reading was produced.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/NetRun.h"
#include "service/DailyFetch.h"
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

namespace {
struct WeatherOptions {
    std::string city;
    ReplyFile fromFile;
};

int printWeather(const weather::Outcome& out)
{
    // Without a reading, out.error goes to stderr and nothing reaches stdout.
    if (!out.reading) return failWith(out.error, 1);
    const weather::Reading& r = *out.reading;
    nlohmann::ordered_json line;
    line["city"] = r.city.toStdString();
    // The reading's conditions are published under the key "weather".
    line["weather"] = r.conditions.toStdString();
    line["temperature"] = r.temperature.toStdString();
    line["humidity"] = r.humidity.toStdString();
    line["wind"] = r.wind.toStdString();
    // The icon value is turned into text by weather::iconName before output.
    line["icon"] = weather::iconName(r.icon).toStdString();
    printJson(line);
    return 0;
}
}  // namespace

void addWeatherCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<WeatherOptions>();
    CLI::App* cmd = app.add_subcommand("weather", "Current weather of a Chinese city");
    cmd->add_option("city", o->city, "City name")->required();
    o->fromFile.addTo(cmd, "the service's reply");
    cmd->callback([o, &run] {
        run = [o] {
            const QString city = QString::fromStdString(o->city).trimmed();
            // Whitespace-only names pass CLI11's required() check and fail here with the usage
            // exit code.
            if (city.isEmpty()) return failWith(QString::fromUtf8(weather::kEmptyCity), kUsageExitCode);
            if (o->fromFile.given())
                return o->fromFile.print([](const NetReply& r) { return printWeather(weather::fromReply(r.status, r.body, r.contentType)); });
            return runNetworkCommand([city](Finish finish) {
                // Only the network path needs the endpoint configured; a saved reply is parsed
                // without it.
                if (refuseUnconfigured("weather", finish)) return;
                dailyfetch::weather(city, nullptr, dailyfetch::inPlace(),
                                    [finish](weather::Outcome out) { finish(printWeather(out)); });
            });
        };
    });
}
TOVIK_COMMAND(addWeatherCommand, weather)

/*
 * Formats stored runs for the 成绩记录 table and its CSV, each column driven by its declared show and
 * kind. Every read goes through valueOf, so a column the file lacked, or one without a getter,
 * comes back as none. The table then shows nothing, the sort puts it lowest and the CSV writes
 * nothing. Moments are parsed from the ISO text the history writes into UTC milliseconds, their
 * offset and the Julian day of their local date. Ways of ending appear in words, and they sort in
 * the order of kEndWords.
 */
#include "history/runtable.h"

#include "history/historytable.h"
#include "history/runkinds.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace kelvane {
namespace {

// The order here is the sort order runEndRank gives; an end not listed ranks after all five.
constexpr std::array<std::pair<RunEnd, std::string_view>, 5> kEndWords{{
    {RunEnd::Total, "到达总数"},
    {RunEnd::PassageEnd, "打完全文"},
    {RunEnd::Stop, "停止"},
    {RunEnd::Exit, "退出"},
    {RunEnd::Close, "关闭窗口"},
}};

// Reads exactly `count` characters at `at` as one number. `ok` is only ever cleared, never set, so
// a chain of calls can be checked once at the end; a field past the text's end clears it and gives
// 0.
int digits(std::string_view text, std::size_t at, std::size_t count, bool* ok)
{
    int value = 0;
    // Tested before from_chars, so a short text is never read past its end.
    if (at + count > text.size()) {
        *ok = false;
        return 0;
    }
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + count, value);
    *ok = *ok && error == std::errc() && end == text.data() + at + count;
    return value;
}

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar.
long long daysFromCivil(int y, int m, int d)
{
    // Moves January and February to the end of the previous year, so that a leap day ends the
    // year. Traced for 1970-01-01: y=1969, era=4, yoe=369, doy=306, doe=135080, and
    // 4*146097+135080-719468 = 0.
    y -= m <= 2 ? 1 : 0;
    // Subtracting 399 makes the division round down for negative years, so each era starts on a
    // multiple of 400.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The offset as the table says it: UTC, UTC+01:00.
std::string offsetText(int offsetSeconds)
{
    if (offsetSeconds == 0) {
        return "UTC";
    }
    // Seconds below a whole minute are dropped. -19800 gives minutes=330 and "UTC-05:30"; 3600
    // gives "UTC+01:00".
    const int minutes = std::abs(offsetSeconds) / 60;
    char text[16];
    std::snprintf(text, sizeof text, "UTC%c%02d:%02d", offsetSeconds < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return text;
}

std::string speedUnit(const RunRecord& run)
{
    // runKindRow falls back to the first row (个/分) for a kind missing from kRunKinds. The leading
    // space separates the unit from the number.
    return ' ' + std::string(runKindRow(runKindOf(run.panel.style)).speedUnit);
}

// Matches by address, so `column` must be an element of kRunColumns itself. For any other object
// it returns -1, and isMissing then reports the column as present.
int columnIndex(const RunColumn& column)
{
    for (std::size_t i = 0; i < kRunColumns.size(); ++i) {
        if (&kRunColumns[i] == &column) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

ColumnValue valueOf(const RunColumn& column, const StoredRun& run)
{
    if (run.isMissing(column) || column.get == nullptr) {
        return {};
    }
    return column.get(run.run);
}

} // namespace

bool StoredRun::isMissing(const RunColumn& column) const
{
    const int at = columnIndex(column);
    // Bit `at` of `missing`; >> binds tighter than &, so this is (missing >> at) & 1.
    return at >= 0 && (missing >> at & 1U) != 0;
}

std::optional<Moment> parseMoment(std::string_view iso)
{
    // yyyy-MM-ddTHH:mm:ss, then Z or ±HH:mm (a fraction of a second skipped)
    bool ok = iso.size() >= 20 && iso[4] == '-' && iso[7] == '-' && iso[10] == 'T' &&
              iso[13] == ':' && iso[16] == ':';
    const int year = digits(iso, 0, 4, &ok);
    const int month = digits(iso, 5, 2, &ok);
    const int day = digits(iso, 8, 2, &ok);
    const int hour = digits(iso, 11, 2, &ok);
    const int minute = digits(iso, 14, 2, &ok);
    const int second = digits(iso, 17, 2, &ok);
    std::size_t at = 19;
    // A fraction is skipped whatever its length, even a bare '.'; only what follows it matters.
    if (ok && at < iso.size() && iso[at] == '.') {
        ++at;
        while (at < iso.size() && iso[at] >= '0' && iso[at] <= '9') {
            ++at;
        }
    }
    int offset = 0;
    // 'Z' must be the last character. An offset must end the text exactly, with its ':' three
    // characters after the sign; anything else fails.
    if (ok && at < iso.size() && iso[at] == 'Z' && at + 1 == iso.size()) {
        offset = 0;
    } else if (ok && at + 6 == iso.size() && (iso[at] == '+' || iso[at] == '-') &&
               iso[at + 3] == ':') {
        // "+08:00" gives (8*3600 + 0*60) * 1 = 28800 seconds; a '-' makes it negative.
        offset = (digits(iso, at + 1, 2, &ok) * 3600 + digits(iso, at + 4, 2, &ok) * 60) *
                 (iso[at] == '-' ? -1 : 1);
    } else {
        ok = false;
    }
    // Allows a second of 60. Day and month are checked only against 1–31 and 1–12.
    if (!ok || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
        second > 60) {
        return std::nullopt;
    }
    const long long days = daysFromCivil(year, month, day);
    Moment moment;
    moment.offsetSeconds = offset;
    // The local wall time minus the offset gives UTC: 08:00 at +08:00 is midnight UTC, so runs
    // typed in different zones compare correctly.
    moment.msSinceEpoch =
        ((days * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL - offset * 1000LL;
    // Built from the local date, not the UTC one, so localDay is the calendar day where the run
    // was typed.
    moment.localDay = days + 2440588; // the Julian day of 1970-01-01
    return moment;
}

std::string_view runEndWords(RunEnd how)
{
    for (const auto& [end, words] : kEndWords) {
        if (end == how) {
            return words;
        }
    }
    return {};
}

int runEndRank(RunEnd how)
{
    for (std::size_t i = 0; i < kEndWords.size(); ++i) {
        if (kEndWords[i].first == how) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(kEndWords.size());
}

std::string numberText(double value)
{
    // Within 1e-9 of a whole number counts as whole: 50.0 prints as "50", 12.5 as "12.5".
    if (std::fabs(value - std::round(value)) < 1e-9) {
        return std::to_string(std::llround(value));
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string durationText(long long ms, bool withTenths)
{
    // Negative durations print as zero. Each field is truncated, not rounded: 1999 ms is 0分01.9秒,
    // and 3913000 ms is 1小时05分13.0秒.
    ms = std::max(ms, 0LL);
    const long long hours = ms / 3600000;
    const long long minutes = ms / 60000 % 60;
    const long long seconds = ms / 1000 % 60;
    const long long tenths = ms / 100 % 10;
    char text[64];
    if (hours > 0 && !withTenths) {
        std::snprintf(text, sizeof text, "%lld小时%02lld分", hours, minutes);
    } else if (hours > 0) {
        std::snprintf(text, sizeof text, "%lld小时%02lld分%02lld.%lld秒", hours, minutes, seconds,
                      tenths);
    } else if (withTenths) {
        std::snprintf(text, sizeof text, "%lld分%02lld.%lld秒", minutes, seconds, tenths);
    } else {
        std::snprintf(text, sizeof text, "%lld分%02lld秒", minutes, seconds);
    }
    return text;
}

bool showsOffset(const StoredRun& run, int localOffsetSeconds)
{
    const std::optional<Moment> moment = parseMoment(run.run.startedAt);
    // A start that fails to parse never shows an offset.
    return moment && moment->offsetSeconds != localOffsetSeconds;
}

std::string tableText(const RunColumn& column, const StoredRun& run, int localOffsetSeconds)
{
    const ColumnValue value = valueOf(column, run);
    if (columnvalue::isNone(value)) {
        return {};
    }
    switch (column.show) {
    case ColumnShow::Plain:
        return columnvalue::text(value);
    case ColumnShow::Caption:
        return plainCaption(columnvalue::text(value));
    case ColumnShow::Number:
        return numberText(columnvalue::real(value));
    case ColumnShow::Hundredths: {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", columnvalue::real(value));
        return text;
    }
    case ColumnShow::Percent:
        return numberText(columnvalue::real(value)) + '%';
    case ColumnShow::Speed:
        return numberText(columnvalue::real(value)) + speedUnit(run.run);
    case ColumnShow::Duration:
        return durationText(columnvalue::integer(value), true);
    case ColumnShow::Moment: {
        const std::string iso = columnvalue::text(value);
        const std::optional<Moment> moment = parseMoment(iso);
        if (!moment) {
            return iso;
        }
        // Keeps "yyyy-MM-ddTHH:mm", which drops the seconds, and puts a space in place of the 'T'.
        // An unparseable moment is shown as stored instead.
        std::string text = iso.substr(0, 16);
        text[10] = ' ';
        if (moment->offsetSeconds != localOffsetSeconds) {
            text += ' ' + offsetText(moment->offsetSeconds);
        }
        return text;
    }
    case ColumnShow::RunEnd: {
        const std::optional<RunEnd> how = runEndFromName(columnvalue::text(value));
        // A name runEndFromName does not know is shown as stored rather than dropped.
        return how ? std::string(runEndWords(*how)) : columnvalue::text(value);
    }
    case ColumnShow::Mark:
        return columnvalue::integer(value) != 0 ? std::string(column.mark) : std::string();
    }
    // Reached only for a show value none of the cases handle.
    return {};
}

SortKey sortKey(const RunColumn& column, const StoredRun& run)
{
    // "id" orders by the stored row id, not by any column's value.
    if (column.sortBy == "id") {
        return {static_cast<double>(run.id), {}};
    }
    // A column may sort by another column's value, named in sortBy.
    const RunColumn& by = column.sortBy.empty() ? column : runColumn(column.sortBy);
    const ColumnValue value = valueOf(by, run);
    if (columnvalue::isNone(value)) {
        // Minus infinity puts runs without a value below every number. It also puts them below the
        // 0 that text columns carry, so empties come first there too.
        return {-std::numeric_limits<double>::infinity(), {}};
    }
    if (by.show == ColumnShow::RunEnd) {
        const std::optional<RunEnd> how = runEndFromName(columnvalue::text(value));
        return {static_cast<double>(how ? runEndRank(*how) : runEndRank(RunEnd{-1})), {}};
    }
    // The number is 0 for every text value, so the defaulted <=> falls through to the text.
    if (by.kind == ColumnKind::Text) {
        return {0, columnvalue::text(value)};
    }
    return {columnvalue::real(value), {}};
}

std::string csvText(const RunColumn& column, const StoredRun& run)
{
    // The key column writes the run's id whatever the column's getter would give.
    if (column.kind == ColumnKind::Key) {
        return std::to_string(run.id);
    }
    const ColumnValue value = valueOf(column, run);
    if (columnvalue::isNone(value)) {
        return {};
    }
    if (column.kind == ColumnKind::Flag) {
        return columnvalue::integer(value) != 0 ? "是" : "";
    }
    if (column.show == ColumnShow::RunEnd) {
        const std::optional<RunEnd> how = runEndFromName(columnvalue::text(value));
        return how ? std::string(runEndWords(*how)) : columnvalue::text(value);
    }
    if (const auto* real = std::get_if<double>(&value);
        real != nullptr && std::fabs(*real - std::round(*real)) < 1e-9) {
        return std::to_string(std::llround(*real)); // 50, as the file holds it
    }
    return columnvalue::text(value);
}

} // namespace kelvane

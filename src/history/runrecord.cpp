#include "history/runrecord.h"

#include "engine/numbers.h"

#include <array>
#include <cmath>
#include <utility>

namespace kelvane {
namespace {

constexpr std::array<std::pair<RunEnd, std::string_view>, 4> kEndNames{{
    {RunEnd::Total, "total"},
    {RunEnd::Stop, "stop"},
    {RunEnd::Exit, "exit"},
    {RunEnd::Close, "close"},
}};

constexpr long long kHourMs = 3600000;

long long toMs(double seconds)
{
    return std::llround(std::max(seconds, 0.0) * 1000);
}

} // namespace

std::string_view runEndName(RunEnd how)
{
    for (const auto& [end, name] : kEndNames) {
        if (end == how) {
            return name;
        }
    }
    return "stop";
}

std::optional<RunEnd> runEndFromName(std::string_view name)
{
    for (const auto& [end, known] : kEndNames) {
        if (known == name) {
            return end;
        }
    }
    return std::nullopt;
}

void RunAccumulator::begin(double now, std::string startedAt)
{
    m_open = true;
    m_startedAt = std::move(startedAt);
    m_began = now;
    m_target.reset();
    m_judged = 0;
    m_targets.clear();
}

TargetFigures& RunAccumulator::current()
{
    TargetFigures& figures = m_targets[*m_target];
    figures.target = *m_target;
    return figures;
}

void RunAccumulator::targetDrawn(TargetCode targetCode, double now)
{
    if (!m_open) {
        return;
    }
    m_target = targetCode;
    m_drawnAt = now;
    ++current().shown;
}

void RunAccumulator::pressJudged(KeyCode keyCode, bool correct, double now)
{
    if (!m_open || !m_target) {
        return;
    }
    ++m_judged;
    TargetFigures& figures = current();
    if (correct) {
        ++figures.hits;
        figures.reactionMsSum += toMs(now - m_drawnAt);
        ++figures.reactionCount;
    } else {
        ++figures.misses;
        ++figures.wrongKeys[keyCode];
    }
}

void RunAccumulator::fellOut(double)
{
    if (!m_open || !m_target) {
        return;
    }
    ++current().misses;
}

void RunAccumulator::answerJudged()
{
    if (m_open) {
        ++m_judged;
    }
}

std::optional<RunRecord> RunAccumulator::end(RunEnd how, double now, std::string endedAt,
                                             RunPanel panel, DrillFigures drill)
{
    if (!m_open) {
        return std::nullopt;
    }
    m_open = false;
    if (how != RunEnd::Total && m_judged == 0) {
        return std::nullopt; // stopped before anything was judged
    }
    RunRecord record;
    record.startedAt = std::move(m_startedAt);
    record.endedAt = std::move(endedAt);
    record.endedBy = how;
    record.panel = std::move(panel);
    record.runMs = toMs(now - m_began);
    if (record.runMs >= kHourMs) {
        // The panel drops the hours of a run left open past one, and its
        // speed is of the minutes within the hour: the history takes the
        // speed from the run's own clock instead, counted to the tenth of a
        // second as the panel counts, to a tenth of a character (such a run
        // is slow: whole numbers would mostly read 0). Shorter runs keep the
        // panel's.
        const double minutes = std::floor(static_cast<double>(record.runMs) / 100) / 600;
        const double speed = roundHalfEven(record.panel.hits / minutes * 10) / 10;
        record.panel.speed = speed;
    }
    for (auto& [code, figures] : m_targets) {
        record.targets.push_back(std::move(figures));
    }
    m_targets.clear();
    record.drill = std::move(drill);
    return record;
}

} // namespace kelvane

#include "engine/services/service.h"

#include "engine/scene/main_thread.h"

void LocalService::AnswerNext(const std::string& operation, ServiceResult result) {
    m_Scripts[operation].push_back({std::move(result)});
}

void LocalService::FailNext(const std::string& operation, int code, std::string message) {
    AnswerNext(operation, ServiceResult::Failure(code, std::move(message)));
}

void LocalService::StallNext(const std::string& operation) { m_Scripts[operation].push_back({{}, true}); }

size_t LocalService::Scripted(const std::string& operation) const {
    const auto scripts = m_Scripts.find(operation);
    return scripts == m_Scripts.end() ? 0 : scripts->second.size();
}

void LocalService::Record(const std::string& operation, std::string_view arguments) {
    constexpr size_t CallsKept = 1000;
    if (m_Calls.size() == CallsKept) m_Calls.pop_front();
    m_Calls.push_back(arguments.empty() ? operation : operation + " " + std::string(arguments));
}

bool LocalService::NextSucceeds(const std::string& operation) {
    auto& scripts = m_Scripts[operation];
    if (scripts.empty()) return true;
    const bool failed = scripts.front().result.status == ServiceStatus::Failed;
    scripts.pop_front();
    return !failed;
}

void LocalService::Answer(const std::string& operation, std::string_view arguments, ServiceCallback done,
                          const Work& work) {
    Record(operation, arguments);
    Script answer;
    if (auto& scripts = m_Scripts[operation]; !scripts.empty()) {
        answer = std::move(scripts.front());
        scripts.pop_front();
    } else if (work) {
        answer.result = work();
    }
    if (answer.stalls || !done) return;
    OutstandingIo::Begin().Finish([done = std::move(done), result = std::move(answer.result)] { done(result); });
}

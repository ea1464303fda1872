#pragma once

/// An entry of a data scheduler's list. Its reader gets the real class back with `Shared::As`.
class ISimpleSchedulerData {
public:
    ISimpleSchedulerData() = default;
    ISimpleSchedulerData(const ISimpleSchedulerData&) = default;
    ISimpleSchedulerData& operator=(const ISimpleSchedulerData&) = default;
    virtual ~ISimpleSchedulerData() = default;
};

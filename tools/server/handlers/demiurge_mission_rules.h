#pragma once

// The demiurge missions as the server keeps them.
namespace DemiurgeMissionRules {

/// The price of completing every mission: it falls in proportion to the missions already cleared.
int CompletePrice(int price, int cleared, int total);

}  // namespace DemiurgeMissionRules

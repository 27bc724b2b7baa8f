#pragma once
// The contact sheet: every interface texture of the runtime folder laid out
// on one labelled PNG, so the whole look can be reviewed at a glance.
#include <string>

namespace assetgen {

bool WriteSheet(const std::string& gameDir, const std::string& outPng);

}  // namespace assetgen

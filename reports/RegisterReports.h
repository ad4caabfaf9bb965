#pragma once
// Registers every report builder this version has under the name the output
// dialog asks for. Called once at start-up.
namespace reports {

void RegisterReports();

}  // namespace reports

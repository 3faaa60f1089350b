#pragma once
// The movie compiler as the SWF writer calls back into it while it defines
// sprites, canvas sprites, classes and previews, and while it writes tween
// in-betweens.
namespace vantor {

// Installs the movie compiler's services (and the script services) unless
// some are installed already. The entries call it; so may the program at start.
void InstallAuthoringServices();

} // namespace vantor

#pragma once

namespace vantu {

// Makes the pages' drawn buttons push buttons for screen readers, whose press action does what
// a click does; safe to call more than once.
void InstallPageAccessibleFactory();

}  // namespace vantu

// The configuration menu, reached from the main menu and the output menu:
// shows the three settings and toggles them until the user leaves.
#pragma once

void configuration_menu();

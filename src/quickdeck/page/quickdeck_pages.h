#pragma once
// Puts the plug-in's page and the functions' panels in place: the plug-in object builds its page,
// and each function its panel, through what this installs.
void install_quickdeck_pages();

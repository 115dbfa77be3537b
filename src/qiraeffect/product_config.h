#pragma once
// Product ids and model-name words by which the engine treats some of the maker's models apart.
// The device-layout description names the models; these only say which of them is which.
#include <QList>
#include <QString>

namespace qira_products {

/// Keyboards whose click inputs number their LEDs from 1.
inline const QList<int> one_based_click_pids = {0x2A10, 0x2A11};
/// A headset that does not count as a second device beside another one.
constexpr int companion_pid = 0x2B01;
/// Wide keyboards for which the ambient layer runs five lights.
inline const QList<int> five_light_pids = {0x2A10, 0x2A12, 0x2A13, 0x2A14};
/// The keyboard whose LEDs give the pivot of a wheel turn.
constexpr int pivot_pid = 0x2A10;
/// A small mouse that keeps the key-layer disc at its smallest full size when alone.
constexpr int small_mouse_pid = 0x2C01;

// Words of the model names, matched without regard to case.
inline const QString word_single_point_headset = QStringLiteral("Solo");
inline const QString word_station = QStringLiteral("Station");
inline const QString word_mouse_family = QStringLiteral("Vireo");
inline const QString word_mouse_variant = QStringLiteral("Mini");
inline const QString word_keyboard_b = QStringLiteral("Tessel");
inline const QString word_keyboard_c = QStringLiteral("Lattice");
inline const QString word_keyboard_family = QStringLiteral("Keystra");
inline const QString word_compact = QStringLiteral("Compact");
inline const QString word_large = QStringLiteral("Full");
inline const QString word_pad = QStringLiteral("Pad");
inline const QString word_headset_family = QStringLiteral("Aria");

}

# The demo's tour on the virtual desktop: the licence agreement, the home page, a device's lighting, the macro
# page, Quickdeck, the settings, the tray pop-up, the other devices' pages at the default and the smallest size,
# the device manager before and after a device is unplugged, and the previous suite's offer. Each step waits for
# its page by the colours of the screen (rig_wait_pixel) and saves a screenshot in $tour_dir.
# Positions are in pixels of the window at its default size (1200x768), taken from its geometry, and follow
# a whole QT_SCALE_FACTOR.

tour_tools="$root/build/release/tools"
tour_scale=${QT_SCALE_FACTOR:-1}
side_bar_button=52 # the height of a button of the side bar, which sits 48 pixels above the window's bottom

wait_pixels() {
    QT_QPA_PLATFORM=xcb "$tour_tools/rig_wait_pixel" "$@" && return 0
    QT_QPA_PLATFORM=xcb "$tour_tools/rig_screenshot" "$tour_dir/failed.png"
    echo "The tour stopped; the screen was $tour_dir/failed.png." >&2
    return 1
}

# The window's origin and size: window_x, window_y, window_w, window_h.
main_window_geometry() {
    local window=""
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name '^Kelvane Orvex II$' 2>/dev/null | head -1) && [ -n "$window" ] && break
        sleep 0.2
    done
    [ -n "$window" ] || return 1
    eval "$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/window_\1=/p')"
    window_x=$window_X window_y=$window_Y window_w=$((window_WIDTH / tour_scale)) window_h=$((window_HEIGHT / tour_scale))
}

# The screen point of a point of the window, as X,Y.
at() {
    echo "$((window_x + $1 * tour_scale)),$((window_y + $2 * tour_scale))"
}

click_at() {
    xdotool mousemove "$((window_x + $1 * tour_scale))" "$((window_y + $2 * tour_scale))" click "${3:-1}"
}

# The centre of the side bar's button N counted from the bottom (1 = help).
side_bar_y() {
    echo "$((window_h - 48 - side_bar_button / 2 - ($1 - 1) * side_bar_button))"
}

# Saves the screen as NAME once the conditions (see rig_wait_pixel) hold.
shoot() {
    local name=$1
    shift
    if ! wait_pixels --save "$tour_dir/$name.png" "$@"; then
        echo "The tour did not get to its page \"$name\"." >&2
        return 1
    fi
    echo "  $tour_dir/$name.png"
}

# A first-time guide covers the page: its Let's Start button, the only filled one, is found in its column and
# Skip beside it is clicked; the guide's height follows its picture.
skip_guide() {
    local found
    found=$(wait_pixels "$(at 740 0)-$((window_y + window_h * tour_scale - 1))=7538ff") || return 1
    click_at 660 "$(((${found#* } - window_y) / tour_scale + 19))"
}

tray_popup_window() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        xdotool getwindowgeometry --shell "$window" | grep -q "^WIDTH=$((400 * tour_scale))\$" && echo "$window" &&
            return 0
    done
    return 1
}

# The tray icon is the first small window of the program; the battery icons come after it.
tray_icon_window() {
    local window
    for window in $(xdotool search --pid "$1" 2>/dev/null | sort -n); do
        xdotool getwindowgeometry --shell "$window" | grep -q '^WIDTH=[0-9]\{1,2\}$' && echo "$window" && return 0
    done
    return 1
}

# Sets the window's size (in pixels at scale 1) where it stands and takes its geometry again.
resize_window() {
    local window
    window=$(xdotool search --onlyvisible --name '^Kelvane Orvex II$' | head -1) || return 1
    xdotool windowsize "$window" "$(($1 * tour_scale))" "$(($2 * tour_scale))" windowmove "$window" "$window_x" "$window_y"
    for _ in $(seq 50); do
        main_window_geometry && [ "$window_w" -eq "$1" ] && [ "$window_h" -eq "$2" ] && return 0
        sleep 0.1
    done
    echo "The window did not take the size $1x$2." >&2
    return 1
}

# The condition that the side bar's tab whose centre is at Y is the lit one: its highlight shades from pink
# at its top to the accent colour at its bottom.
tab_lit() {
    echo "$(at 1 $(($1 + 12)))-$((window_y + ($1 + 24) * tour_scale))=$accent"
}

# The condition that a device page shows, with one of its tabs lit.
any_tab_lit() {
    echo "$(at 1 190)-$((window_y + 310 * tour_scale))=$accent"
}

# device_tabs NAME X Y CONDITION...: from the home page, the page of the device whose tile is at X Y, each
# of its tabs photographed as NAME_N.png once the tab is lit and its CONDITION holds; then the home page again.
device_tabs() {
    local name=$1 x=$2 y=$3 tab
    shift 3
    click_at "$x" "$y"
    # A page visited before comes back with the tab chosen last.
    wait_pixels "$(any_tab_lit)" >/dev/null || return 1
    for tab in $(seq "$#"); do
        click_at 25 $((188 + (tab - 1) * 47))
        shoot "${name}_$tab" "$(tab_lit $((188 + (tab - 1) * 47)))" ${!tab} >/dev/null || return 1
        echo "  $tour_dir/${name}_$tab.png"
    done
    click_at 24 96
    wait_pixels "$(at $keyboard_tile)=$card" || return 1
}

# The pages of the keyboard, the headset and the gamepad, named with SUFFIX, and the home page if there is one.
device_pages() {
    local suffix=$1
    local ground_at="$(at 600 600)=$ground" page_at="$(at 600 600)!=$ground"
    if [ -n "$suffix" ]; then shoot "home$suffix" "$(at $mouse_tile)=$card" "$(at $keyboard_tile)=$card" || return 1; fi
    # The keyboard: profiles, lighting (its colour swatches) and keys.
    device_tabs "keyboard$suffix" $keyboard_tile "$ground_at" "$(at 197 632)=ff2828" "$page_at" || return 1
    # The headset: profiles and lighting (no lighting of its own), then keys.
    device_tabs "headset$suffix" 325 560 "$ground_at" "$ground_at" "$page_at" || return 1
    # The gamepad: its controller test and lighting.
    device_tabs "gamepad$suffix" 894 560 "$page_at" "$ground_at" || return 1
}

# device_manager NAME: from the home page, the device manager photographed as NAME.png, and the home page again.
device_manager() {
    click_at 24 "$(side_bar_y 2)"
    shoot "$1" "$(at 1 "$(side_bar_y 2)")=$tab" || return 1
    # The section list's second bookmark scrolls to the disconnected devices.
    click_at 145 197
    sleep 1
    shoot "${1}_disconnected" "$(at 1 "$(side_bar_y 2)")=$tab" || return 1
    click_at 24 96
    wait_pixels "$(at $mouse_tile)=$card" || return 1
}

# tour PID SIMULATOR
tour() {
    local pid=$1 simulator=$2
    local card=1a1f26 ground=12151a accent=7538ff tab=8c3aec
    local mouse_tile="325 272" keyboard_tile="700 150"
    main_window_geometry || { echo "The main window did not show." >&2; return 1; }
    # The licence agreement: its text read to the end enables the box, and the box the Agree button.
    shoot agreement "$(at 846 658)=131315" "$(at 846 640)=131315" || return 1
    # The agreement takes the wheel once it has faded in: scroll, tick, and look for the enabled button.
    local accepted=""
    for _ in $(seq 10); do
        xdotool mousemove "$((window_x + 583 * tour_scale))" "$((window_y + 460 * tour_scale))"
        for _ in $(seq 10); do xdotool click 5; done
        click_at 308 658
        QT_QPA_PLATFORM=xcb "$tour_tools/rig_wait_pixel" --timeout 2 "$(at 846 658)=$accent" 2>/dev/null &&
            accepted=1 && break
    done
    [ -n "$accepted" ] || { echo "The agreement could not be accepted." >&2; return 1; }
    click_at 846 658
    # The welcome guide, then the notification that the content server sends.
    skip_guide || return 1
    wait_pixels "$(at 841 574)!=141414" "$(at 879 574)=141414" "$(at 860 574)=141414" || return 1
    click_at 879 574
    shoot home "$(at $mouse_tile)=$card" "$(at $keyboard_tile)=$card" || return 1

    # The mouse's page: its lighting, then its keys, from which a new macro opens the macro page.
    click_at $mouse_tile
    wait_pixels "$(at 1 188)=$tab" || return 1
    click_at 25 235
    shoot lighting "$(at 1 235)=$tab" "$(at 197 632)=ff2828" || return 1
    click_at 25 281
    wait_pixels "$(at 1 281)=$tab" || return 1
    click_at 353 523
    shoot macro_page "$(at 834 263)=$accent" "$(at 409 549)=ff4483" || return 1
    # Back leads from the macro page, Quickdeck and the settings to the keys again.
    click_at 24 96
    wait_pixels "$(at 1 281)=$tab" || return 1
    click_at 24 "$(side_bar_y 4)"
    skip_guide || return 1
    shoot quickdeck "$(at 132 276)=ffffff" "$(at 133 276)=1c2129" || return 1
    click_at 24 96
    wait_pixels "$(at 1 281)=$tab" || return 1
    click_at 24 "$(side_bar_y 3)"
    shoot settings "$(at 1 "$(side_bar_y 3)")=$tab" "$(at 1018 309)=$accent" || return 1

    # The tray pop-up opens from the icon's context click and closes when the desktop is clicked.
    local icon popup=""
    icon=$(tray_icon_window "$pid") || { echo "The tray icon did not show." >&2; return 1; }
    local icon_WIDTH icon_HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$icon" | sed -n 's/^\(WIDTH\|HEIGHT\)=/icon_\1=/p')"
    xdotool mousemove --window "$icon" "$((icon_WIDTH / 2))" "$((icon_HEIGHT / 2))" click 3
    for _ in $(seq 100); do popup=$(tray_popup_window "$pid") && break; sleep 0.1; done
    [ -n "$popup" ] || { echo "The tray pop-up did not show." >&2; return 1; }
    local popup_x popup_y
    eval "$(xdotool getwindowgeometry --shell "$popup" | sed -n 's/^X=/popup_x=/p; s/^Y=/popup_y=/p')"
    shoot tray_popup "$((popup_x + 20 * tour_scale)),$((popup_y + 60 * tour_scale))=$ground" \
        "$((popup_x + 100 * tour_scale)),$((popup_y + 120 * tour_scale))!=$ground" || return 1
    xdotool mousemove 20 20 click 1
    for _ in $(seq 100); do tray_popup_window "$pid" >/dev/null || break; sleep 0.1; done

    # The other devices' pages, at the default size and at the smallest.
    click_at 24 96
    wait_pixels "$(at 1 281)=$tab" || return 1
    click_at 24 96
    wait_pixels "$(at $keyboard_tile)=$card" || return 1
    device_pages "" || return 1
    resize_window 1024 768 || return 1
    device_pages _minimum || return 1
    resize_window 1200 768 || return 1
    # The device manager with the four devices connected: the receiver, installed too, is the one disconnected.
    device_manager device_manager || return 1

    # The keyboard unplugged while its page shows: the window returns to the home page.
    click_at $keyboard_tile
    wait_pixels "$(any_tab_lit)" >/dev/null || return 1
    "$simulator" "$ORVEX_SIMULATED_DEVICES" unplug keyboard >/dev/null
    xdotool mousemove "$((window_x + window_w * tour_scale / 2))" "$((window_y + 20 * tour_scale))"
    shoot unplugged "$(at $mouse_tile)=$card" "$(at 1 188)=$ground" || return 1
    # The keyboard among the disconnected devices.
    device_manager device_manager_unplugged || return 1

    # A device of the previous generation plugged in: the offer of the previous suite, over the dimmed page.
    "$simulator" "$ORVEX_SIMULATED_DEVICES" plug classic >/dev/null
    shoot previous_suite_offer "$(at 600 560)=$ground" "$(at 200 560)=08090b" "$(at 500 200)!=$ground" || return 1
}

# The one look of every screen: palette, layout shorthands and the building blocks (labels, counters,
# buttons, panels) that every screen module composes. Change the look here, not in the screens.
#
# Panels and buttons are rounded nine-slice images whose textures the game draws itself from the
# descriptions in TEXTURES (white and greys, tinted by each block's colour, so one texture serves the
# whole palette). Menus fade and scale in and out through the animator controllers in ASSETS.
# (The first eight keep their values: screens and their tests know them.)
NAVY, PANEL, GOLD, ORANGE, BLUE, WHITE, MUTED, GREEN = "#0E1430", "#1B2450", "#FFD54A", "#FF8A3D", "#5B6CFF", "#FFFFFF", "#AAB4D0", "#49D17D"
RED, INK, SKY, CARD = "#F0506E", "#0B1028", "#8FD3FF", "#2C3A7C"

# Buttons are tap targets for a thumb: 96 units tall or more at the 540 x 960 reference.

def rect(amin=(0,0), amax=(1,1), pivot=(0.5,0.5), pos=(0,0), size=(0,0)):
    return {"type":"RectTransform","anchorMin":list(amin),"anchorMax":list(amax),"pivot":list(pivot),"anchoredPosition":list(pos),"sizeDelta":list(size)}
def full(): return rect()
def top(y, h, w=0, x=0): return rect((0.5 if w else 0,1),(0.5 if w else 1,1),(0.5,1),(x,y),(w,h))
def center(x, y, w, h): return rect((0.5,0.5),(0.5,0.5),(0.5,0.5),(x,y),(w,h))
def obj(name, comps, children=None, active=None):
    o={"name":name,"components":comps}
    if children: o["children"]=children
    if active is not None: o["active"]=active
    return o

def _text(text, size, color, bold, align, fit=True, wrap=True):
    # Long translations shrink to fit their box (down to 55 %) rather than spill out of it.
    t={"type":"TextLabel","text":text,"fontSize":size,"color":color,"bold":bold,"alignment":align,"raycastTarget":False}
    if not wrap: t["wrap"]=False
    if fit: t.update({"bestFit":True,"minSize":max(12, round(size*0.55)),"maxSize":size,"verticalOverflow":"TRUNCATE"})
    return t
def label(name, r, key=None, text="", size=32, color=WHITE, bold=False, align="MIDDLE_CENTER", fit=True, wrap=True):
    comps=[r,_text(text,size,color,bold,align,fit,wrap),{"type":"TextWrapper"}]
    if key: comps.append({"type":"LocalizedText","key":key})
    return obj(name, comps)
def counter(name, r, size=40, color=WHITE, fmt=None, dur=0.6, bold=True, align="MIDDLE_CENTER", localized=False):
    """A number that counts to its value; fmt is a "{0}" pattern, or a locale key when localized."""
    c={"type":"UIIncrementableCounter","text":".","incDuration":dur}
    if fmt: c["strFormat"]=fmt
    if localized: c["localized"]=True
    return obj(name,[r,_text("0",size,color,bold,align,True,False),{"type":"TextWrapper"},c])
def call(target, comp, method, arg=None):
    c={"target":target,"component":comp,"method":method}
    if arg is not None: c["argument"]=arg
    return c

def _invisible(color):
    return isinstance(color, (list, tuple)) and len(color) == 4 and color[3] == 0
def image(color, texture, raycast=True, **extra):
    """A tinted, nine-sliced image of one of the generated textures ("panel", "button", "pill"...)."""
    i={"type":"Image","color":color,"texture":"textures/ui/"+texture,"imageType":"SLICED"}
    if not raycast: i["raycastTarget"]=False
    i.update(extra)
    return i
def press_feedback():
    """The squash and click every button gives under a finger."""
    return {"type":"UIPressFeedback","pressedScale":0.93,"pressSound":{"clip":"audio/sfx/button_tap","group":"audio/mixer/sfx"}}
def button(name, r, color, calls, key=None, text="", size=34, children=(), texture="button", text_color=WHITE):
    """A rounded, pressable button. An invisible colour gives a bare touch area (no look, no click sound)."""
    if _invisible(color):
        return obj(name,[r,{"type":"Image","color":color},{"type":"Button","onClick":calls}],
                   [label("Label", full(), key, text, size, text_color, True)]+list(children))
    return obj(name,[r,image(color, texture),{"type":"Button","onClick":calls},press_feedback()],
               [label("Label", rect((0,0),(1,1),(0.5,0.5),(0,4),(-24,-20)), key, text, size, text_color, True)]+list(children))


# --- building blocks every screen uses (their look may change here; their signatures stay)
def panel(name, r, children=(), color=PANEL, comps=(), texture="panel"):
    """A rounded panel behind a group of controls."""
    if _invisible(color):
        return obj(name, [r, {"type":"Image","color":color,"raycastTarget":False}]+list(comps), list(children))
    return obj(name, [r, image(color, texture, False)]+list(comps), list(children))
def swatch(name, r, color=NAVY, children=()):
    """A flat patch of exactly one colour (a colour preview), with no rounding, shading or shadow."""
    return obj(name, [r, {"type":"Image","color":color,"raycastTarget":False}], list(children))
def backdrop():
    """The dimmed, touch-catching layer under a popup, as components for its root."""
    return [{"type":"Image","color":[0.02,0.03,0.09,0.72]},{"type":"UIInputBlocker"}]
def animated(controller="menu"):
    """What makes a root fade and scale through the "Show" and "Hide" triggers (and whoosh, for popups)."""
    comps=[{"type":"CanvasGroup"},{"type":"Animator","controller":"templates/ui/anim/%s_controller" % controller,"unscaledTime":True}]
    if controller == "popup":
        comps.append({"type":"UISoundPlayer","sound":{"clip":"audio/sfx/whoosh","group":"audio/mixer/sfx"}})
    return comps
def menu(name, component, children, dim=False, active=None):
    """A full-screen menu or popup root carrying its UIMenuBase-derived component (a dict). It fades in
    on Show and out on Hide (popups, the dimmed ones, also pop and whoosh); Hide ends with DisableNow."""
    component=dict(component)
    component.setdefault("animator",".")
    comps=[full()]+(backdrop() if dim else [])+animated("popup" if dim else "menu")+[component]
    return obj(name, comps, children, active)
def gauge(name, r, color=GOLD, back=INK, children=()):
    """A rounded bar that fills from the left; its Fill child is the FILLED image code drives."""
    return obj(name,[r,image(back,"bar",False)],[
        obj("Fill",[rect((0,0),(1,1),(0.5,0.5),(0,0),(-8,-8)),{"type":"Image","color":color,"imageType":"FILLED","fillMethod":"HORIZONTAL","fillAmount":0,"raycastTarget":False}])]+list(children))
def title_bar(name, r, key, text, color=GOLD, size=44):
    """A popup's heading: a pill of colour with the title on it."""
    return obj(name,[r,image(color,"pill",False)],[label("Label", rect((0,0),(1,1),(0.5,0.5),(0,2),(-40,-12)), key, text, size, INK, True)])


# --- the generated textures and animations (written by scripts/gen_ui_templates.py)
def _shape(shape, size, radius=0, top=0.98, bottom=0.84, outline=0, rim=1.0, blur=0, drop=0, shadow=0.45):
    t={"type":"ShapeTexture","shape":shape,"size":list(size),"radius":radius,
       "topColor":[top,top,top,1],"bottomColor":[bottom,bottom,bottom,1]}
    if outline: t.update({"outline":outline,"outlineColor":[rim,rim,rim,1]})
    if blur: t.update({"blur":blur,"shadowDrop":drop,"shadowColor":[0,0,0,shadow]})
    return t
TEXTURES = {
    # Panels: a soft top light, a lighter rim and a deep shadow.
    "panel": _shape("ROUNDED_RECT", (160,160), 30, 1.0, 0.82, 3, 1.0, 12, 8, 0.5),
    # Buttons: a bright top and a dark lip at the bottom (the rim), on a short shadow.
    "button": _shape("ROUNDED_RECT", (120,96), 26, 1.0, 0.86, 4, 0.62, 6, 6, 0.45),
    "pill": _shape("PILL", (96,56), 0, 1.0, 0.86, 0, 1.0, 4, 3, 0.35),
    "circle": _shape("CIRCLE", (96,96), 0, 1.0, 0.86, 4, 0.62, 6, 5, 0.45),
    "bar": _shape("ROUNDED_RECT", (48,28), 12, 1.0, 1.0),
    "card": _shape("ROUNDED_RECT", (96,72), 18, 1.0, 0.9, 2, 1.0),
    # A ring (a clear disk with a thick rim), for round gauges drawn with a radial fill.
    "ring": dict(_shape("CIRCLE", (96,96), 0, 1.0, 1.0, 10, 1.0), topColor=[1,1,1,0], bottomColor=[1,1,1,0]),
    # A ring of a rounded rectangle with nothing inside: a selection drawn around a button of the
    # "button" texture's corners, in one piece.
    "frame": {"type":"ShapeTexture","shape":"ROUNDED_RECT","size":[120,96],"radius":26,
              "topColor":[1,1,1,0],"bottomColor":[1,1,1,0],"outline":6,"outlineColor":[1,1,1,1]},
}

# Icons: white pictures drawn from the pieces listed (a square from -1 to 1, y up), tinted where used.
# Pieces of one icon that take two colours are two icons over the same square.
def _icon(*shapes):
    return {"type":"IconTexture","size":128,"shapes":list(shapes)}
def _disk(c, r, cut=False):
    d={"shape":"DISK","center":list(c),"radius":r}
    if cut: d["cut"]=True
    return d
def _ring(c, r, inner):
    return {"shape":"RING","center":list(c),"radius":r,"innerRadius":inner}
def _box(lo, hi, cut=False):
    b={"shape":"BOX","min":list(lo),"max":list(hi)}
    if cut: b["cut"]=True
    return b
ICONS = {
    # A padlock: the shackle's arch and legs above a body with a keyhole through it.
    "textures/icons/lock_shackle": _icon(_ring((0,0.34),0.5,0.3), _box((-0.5,0.0),(-0.3,0.34)), _box((0.3,0.0),(0.5,0.34))),
    "textures/icons/lock_body": _icon(_box((-0.72,-0.92),(0.72,0.12)), _disk((0,-0.3),0.15,True), _box((-0.06,-0.66),(0.06,-0.3),True)),
    # A cup with two handles on a stem and a foot, a star struck in it.
    "textures/icons/trophy": _icon(_box((-0.52,0.3),(0.52,0.86)), _disk((0,0.3),0.52),
                                  _ring((-0.56,0.5),0.3,0.16), _ring((0.56,0.5),0.3,0.16),
                                  _box((-0.1,-0.52),(0.1,-0.2)), _box((-0.32,-0.64),(0.32,-0.5)), _box((-0.5,-0.9),(0.5,-0.64)),
                                  {"shape":"STAR","center":[0,0.44],"radius":0.3,"innerRadius":0.13,"cut":True}),
    # Three steps of a podium, the highest in the middle, a star over it.
    "textures/icons/podium": _icon(_box((-0.92,-0.9),(-0.36,-0.3)), _box((-0.3,-0.9),(0.3,0.1)), _box((0.36,-0.9),(0.92,-0.52)),
                                  {"shape":"STAR","center":[0,0.56],"radius":0.4,"innerRadius":0.17}),
    # A flag on its pole, a star on its cloth: the way ahead.
    "textures/icons/flag": _icon(_box((-0.7,-0.92),(-0.52,0.9)), _box((-0.52,0.1),(0.78,0.86)),
                                {"shape":"STAR","center":[0.13,0.48],"radius":0.3,"innerRadius":0.13,"cut":True}),
    # A painter's palette: its thumb hole and four wells of paint.
    "textures/icons/palette": _icon(_disk((0,0),0.9), _disk((0.42,-0.42),0.2,True),
                                   _disk((-0.42,0.3),0.15,True), _disk((0.02,0.5),0.15,True),
                                   _disk((0.46,0.2),0.15,True), _disk((-0.46,-0.18),0.15,True)),
}
def icon(name, r, texture, color):
    """One of the ICONS, tinted, at its square's aspect."""
    return obj(name, [r, {"type":"Image","texture":texture,"color":color,"preserveAspect":True,"raycastTarget":False}])
def coin(name, r, size=36, rim=NAVY):
    """The gold coin of the coins counter, for a price beside its number; a dark rim keeps it apart
    from a light button."""
    disc=lambda n, sz, c, rr: obj(n, [rr, {"type":"TextLabel","text":"\u25cf","fontSize":sz,"color":c,"bold":True,
                                          "alignment":"MIDDLE_CENTER","raycastTarget":False}])
    o=disc(name, size+8, rim, r)
    o["children"]=[disc("Face", size, GOLD, full())]
    return o

def _track(prop, keys, component="", path=""):
    t={"path":path,"property":prop,"curve":{"keys":[{"time":k[0],"value":k[1]} for k in keys]}}
    if component: t["component"]=component
    return t
def _scale(keys):
    return [_track("localScale.x", keys), _track("localScale.y", keys)]
def _clip(tracks, events=(), length=0):
    c={"type":"AnimationClip","tracks":tracks}
    if length: c["length"]=length
    if events: c["events"]=[{"time":t,"function":f} for t,f in events]
    return c
def _alpha(keys): return _track("alpha", keys, "CanvasGroup")
def _interactable(on): return _track("interactable", [(0, 1 if on else 0)], "CanvasGroup")

SHOW_TIME, HIDE_TIME = 0.22, 0.12
def _controller(kind):
    a="templates/ui/anim/"
    return {"type":"AnimatorController",
            "parameters":[{"name":"Show","type":"TRIGGER"},{"name":"Hide","type":"TRIGGER"}],
            "defaultState":"Hidden",
            "states":[
                # Where a menu starts each time it is switched on; a Hide here switches it off at once.
                {"name":"Hidden","motion":a+"menu_rest","transitions":[
                    {"to":"Showing","conditions":[{"parameter":"Show","mode":"IF"}]},
                    {"to":"Off","conditions":[{"parameter":"Hide","mode":"IF"}]}]},
                {"name":"Showing","motion":a+kind+"_show","transitions":[
                    {"to":"Hiding","conditions":[{"parameter":"Hide","mode":"IF"}]},
                    {"to":"Shown","hasExitTime":True,"exitTime":1}]},
                {"name":"Shown","motion":a+"menu_rest","transitions":[
                    {"to":"Hiding","conditions":[{"parameter":"Hide","mode":"IF"}]}]},
                # No way out but Show: the clip ends by switching the menu off.
                {"name":"Hiding","motion":a+kind+"_hide","transitions":[
                    {"to":"Showing","conditions":[{"parameter":"Show","mode":"IF"}]}]},
                {"name":"Off","motion":a+"menu_off"}]}

ASSETS = {
    "templates/ui/anim/menu_controller": _controller("menu"),
    "templates/ui/anim/popup_controller": _controller("popup"),
    # At rest a menu is whole, also one switched on by other means than Show.
    "templates/ui/anim/menu_rest": _clip([_interactable(True), _alpha([(0,1)])]+_scale([(0,1)]), length=0.1),
    "templates/ui/anim/menu_off": _clip([_alpha([(0,0)])], [(0,"DisableNow")], 0.1),
    # Full-screen menus: a quick fade with a slight settle.
    "templates/ui/anim/menu_show": _clip([_interactable(True), _alpha([(0,0),(SHOW_TIME*0.8,1)])]+_scale([(0,1.04),(SHOW_TIME,1)])),
    # Hiding menus take no more taps: a double tap cannot act twice.
    "templates/ui/anim/menu_hide": _clip([_interactable(False), _alpha([(0,1),(HIDE_TIME,0)])]+_scale([(0,1),(HIDE_TIME,0.97)]), [(HIDE_TIME,"DisableNow")]),
    # Popups: pop in past full size and settle, with a whoosh; shrink away.
    "templates/ui/anim/popup_show": _clip([_interactable(True), _alpha([(0,0),(0.12,1)])]+_scale([(0,0.82),(0.16,1.04),(SHOW_TIME+0.04,1)]), [(0,"PlaySound")]),
    "templates/ui/anim/popup_hide": _clip([_interactable(False), _alpha([(0,1),(HIDE_TIME,0)])]+_scale([(0,1),(HIDE_TIME,0.9)]), [(HIDE_TIME,"DisableNow")]),
    # A panel that is spawned rather than shown (the level-cleared one) pops in once when it appears.
    "templates/ui/anim/pop_controller": {"type":"AnimatorController","parameters":[{"name":"AutoClose","type":"BOOL"}],"defaultState":"Pop","states":[
        {"name":"Pop","motion":"templates/ui/anim/pop_in","transitions":[{"to":"Still","hasExitTime":True,"exitTime":1}]},{"name":"Still"}]},
    "templates/ui/anim/pop_in": _clip(_scale([(0,0.82),(0.16,1.04),(SHOW_TIME+0.04,1)])+[_alpha([(0,0),(0.12,1)])], [(0,"PlaySound")]),
}
ASSETS.update(ICONS)
def popped():
    """Components that make a spawned panel pop in with a whoosh."""
    return [{"type":"CanvasGroup"},{"type":"Animator","controller":"templates/ui/anim/pop_controller","unscaledTime":True},
            {"type":"UISoundPlayer","sound":{"clip":"audio/sfx/whoosh","group":"audio/mixer/sfx"}}]

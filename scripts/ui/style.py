# The one look of every screen: palette, layout shorthands and the building blocks (labels, counters,
# buttons, panels) that every screen module composes. Change the look here, not in the screens.
NAVY, PANEL, GOLD, ORANGE, BLUE, WHITE, MUTED, GREEN = "#0E1430", "#1B2450", "#FFD54A", "#FF8A3D", "#5B6CFF", "#FFFFFF", "#AAB4D0", "#49D17D"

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
def label(name, r, key=None, text="", size=32, color=WHITE, bold=False, align="MIDDLE_CENTER"):
    comps=[r,{"type":"TextLabel","text":text,"fontSize":size,"color":color,"bold":bold,"alignment":align,"raycastTarget":False},{"type":"TextWrapper"}]
    if key: comps.append({"type":"LocalizedText","key":key})
    return obj(name, comps)
def counter(name, r, size=40, color=WHITE, fmt=None, dur=0.6, bold=True, align="MIDDLE_CENTER"):
    c={"type":"UIIncrementableCounter","text":".","incDuration":dur}
    if fmt: c["strFormat"]=fmt
    return obj(name,[r,{"type":"TextLabel","text":"0","fontSize":size,"color":color,"bold":bold,"alignment":align,"raycastTarget":False},{"type":"TextWrapper"},c])
def button(name, r, color, calls, key=None, text="", size=34, children=()):
    return obj(name,[r,{"type":"Image","color":color},{"type":"Button","onClick":calls}],
               [label("Label", full(), key, text, size, WHITE, True)]+list(children))
def call(target, comp, method, arg=None):
    c={"target":target,"component":comp,"method":method}
    if arg is not None: c["argument"]=arg
    return c


# --- building blocks every screen uses (their look may change here; their signatures stay)
def panel(name, r, children=(), color=PANEL, comps=()):
    """A panel behind a group of controls."""
    return obj(name, [r, {"type":"Image","color":color,"raycastTarget":False}]+list(comps), list(children))
def backdrop():
    """The dimmed, touch-catching layer under a popup, as components for its root."""
    return [{"type":"Image","color":[0.02,0.03,0.09,0.72]},{"type":"UIInputBlocker"}]
def menu(name, component, children, dim=False, active=None):
    """A full-screen menu or popup root carrying its UIMenuBase-derived component (a dict)."""
    comps=[full()]+(backdrop() if dim else [])+[component]
    return obj(name, comps, children, active)

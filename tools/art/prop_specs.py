"""The props, pick-ups and arena pieces built by props.py, by group."""
PROPS = {}


def all_models():
    return [(group, name) for group, names in PROPS.items() for name in names]

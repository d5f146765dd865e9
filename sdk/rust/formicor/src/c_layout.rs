//! The records, constants and slots of this crate against the C compiler's
//! view of the same header: a small C program built from
//! `include/formicor/plugin_api.h` prints every figure, and each must be the
//! crate's own. The header is found as `../../../include` from the crate, its
//! place in the source tree and in an installed `share/formicor/`; the C
//! compiler is `$CC`, else `cc`.

use crate::ant::*;
use crate::records::*;
use core::mem::{align_of, size_of, MaybeUninit};
use std::collections::BTreeMap;
use std::path::{Path, PathBuf};
use std::process::Command;

// The program the Free Pascal kit's check builds too.
const PROGRAM: &str = include_str!("../../../record_layout.c");

// The offset of a field (a path such as `entries[31]`) in a record.
macro_rules! offset {
    ($record:ty, $($field:tt)+) => {{
        let record = MaybeUninit::<$record>::uninit();
        let base = record.as_ptr();
        let field = unsafe { core::ptr::addr_of!((*base).$($field)+) };
        field as usize - base as usize
    }};
}

// What this crate says of every figure the C program prints.
fn crate_figures() -> BTreeMap<&'static str, i64> {
    let figures: Vec<(&'static str, usize)> = vec![
        ("TAIInfo size", size_of::<TAIInfo>()),
        ("TAIInfo align", align_of::<TAIInfo>()),
        ("TAIInfo.Name", offset!(TAIInfo, name)),
        ("TAIInfo.Extra1", offset!(TAIInfo, extra1)),
        ("TAIInfo.ExtraNumber", offset!(TAIInfo, extra_number)),
        ("TAIInfo.Extra2", offset!(TAIInfo, extra2)),
        ("TAntMemory size", size_of::<TAntMemory>()),
        ("TAntMemory align", align_of::<TAntMemory>()),
        ("TCell size", size_of::<TCell>()),
        ("TCell align", align_of::<TCell>()),
        ("TCell.X", offset!(TCell, x)),
        ("TCell.Y", offset!(TCell, y)),
        ("TAntApiEntry size", size_of::<TAntApiEntry>()),
        ("TAntApiEntry align", align_of::<TAntApiEntry>()),
        ("TAntApiEntry.Code", offset!(TAntApiEntry, code)),
        ("TAntApiEntry.Context", offset!(TAntApiEntry, context)),
        ("TAntApi size", size_of::<TAntApi>()),
        ("TAntApi.Entries[31]", offset!(TAntApi, entries[31])),
        ("FORMICOR_PLUGIN_API_VERSION", PLUGIN_API_VERSION as usize),
        ("FORMICOR_FIELD_SIZE", FIELD_SIZE as usize),
        ("FORMICOR_MAX_GROUND", MAX_GROUND as usize),
        ("FORMICOR_NO_SCENT", NO_SCENT as usize),
        ("FORMICOR_API_SLOTS", API_SLOTS),
        ("FORMICOR_NORTH", Direction::North as usize),
        ("FORMICOR_EAST", Direction::East as usize),
        ("FORMICOR_SOUTH", Direction::South as usize),
        ("FORMICOR_WEST", Direction::West as usize),
        ("FORMICOR_SLOT_MOVE_FORWARD", MOVE_FORWARD),
        ("FORMICOR_SLOT_EAT_FOOD", EAT_FOOD),
        ("FORMICOR_SLOT_CUT_WEED", CUT_WEED),
        ("FORMICOR_SLOT_LAY_EGG", LAY_EGG),
        ("FORMICOR_SLOT_FOOD_AT", FOOD_AT),
        ("FORMICOR_SLOT_WEED_AT", WEED_AT),
        ("FORMICOR_SLOT_ANT_AT", ANT_AT),
        ("FORMICOR_SLOT_FACE_NORTH", FACE_NORTH),
        ("FORMICOR_SLOT_FACE_EAST", FACE_EAST),
        ("FORMICOR_SLOT_FACE_SOUTH", FACE_SOUTH),
        ("FORMICOR_SLOT_FACE_WEST", FACE_WEST),
        ("FORMICOR_SLOT_SET_DIRECTION", SET_DIRECTION),
        ("FORMICOR_SLOT_TURN_LEFT", TURN_LEFT),
        ("FORMICOR_SLOT_TURN_RIGHT", TURN_RIGHT),
        ("FORMICOR_SLOT_FACE_HOME", FACE_HOME),
        ("FORMICOR_SLOT_GET_DIRECTION", GET_DIRECTION),
        ("FORMICOR_SLOT_DIRECTION_OF", DIRECTION_OF),
        ("FORMICOR_SLOT_INCREASE_AGGRESSION", INCREASE_AGGRESSION),
        ("FORMICOR_SLOT_DECREASE_AGGRESSION", DECREASE_AGGRESSION),
        ("FORMICOR_SLOT_GET_AGGRESSION", GET_AGGRESSION),
        ("FORMICOR_SLOT_DROP_SCENT", DROP_SCENT),
        ("FORMICOR_SLOT_SCENT_AT", SCENT_AT),
        (
            "FORMICOR_SLOT_NEAREST_SCENT_DISTANCE",
            NEAREST_SCENT_DISTANCE,
        ),
        ("FORMICOR_SLOT_GET_HOME", GET_HOME),
        ("FORMICOR_SLOT_LOG_MESSAGE", LOG_MESSAGE),
        ("FORMICOR_SLOT_GET_ENERGY", GET_ENERGY),
        ("FORMICOR_SLOT_DISTANCE_TO", DISTANCE_TO),
    ];
    figures
        .into_iter()
        .map(|(name, value)| (name, value as i64))
        .collect()
}

// Builds the C program against the header and returns what it printed, as
// figures by name.
fn c_figures() -> BTreeMap<String, i64> {
    let include = Path::new(env!("CARGO_MANIFEST_DIR")).join("../../../include");
    assert!(
        include.join("formicor/plugin_api.h").is_file(),
        "no formicor/plugin_api.h in {}",
        include.display()
    );
    let folder: PathBuf =
        std::env::temp_dir().join(format!("formicor-c-layout-{}", std::process::id()));
    std::fs::create_dir_all(&folder).expect("a scratch folder");
    let source = folder.join("record_layout.c");
    let program = folder.join("record_layout");
    std::fs::write(&source, PROGRAM).expect("the C program written");
    let compiler = std::env::var("CC").unwrap_or_else(|_| "cc".to_string());
    let built = Command::new(&compiler)
        .arg("-std=c11")
        .arg("-I")
        .arg(&include)
        .arg("-o")
        .arg(&program)
        .arg(&source)
        .output()
        .unwrap_or_else(|error| panic!("cannot start the C compiler {}: {}", compiler, error));
    assert!(
        built.status.success(),
        "{} failed:\n{}",
        compiler,
        String::from_utf8_lossy(&built.stderr)
    );
    let run = Command::new(&program).output().expect("the C program runs");
    std::fs::remove_dir_all(&folder).expect("the scratch folder removed");
    assert!(run.status.success());
    String::from_utf8(run.stdout)
        .expect("plain text")
        .lines()
        .map(|line| {
            let (name, value) = line.rsplit_once(' ').expect("a name and a figure");
            (name.to_string(), value.parse().expect("a number"))
        })
        .collect()
}

#[test]
fn records_constants_and_slots_are_those_of_the_c_header() {
    let c = c_figures();
    let ours = crate_figures();
    assert_eq!(c.len(), ours.len(), "the C program printed {:?}", c);
    for (name, value) in &ours {
        assert_eq!(
            c.get(*name),
            Some(value),
            "{}: C says {:?}, the crate {}",
            name,
            c.get(*name),
            value
        );
    }
}

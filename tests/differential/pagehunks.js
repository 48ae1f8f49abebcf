'use strict';
// Where a page that colourforge wrote differs from the page it was, as hunks: stretches of
// text between the stretches both share. Each hunk is told for what it is: a colour value
// replaced, a BODY colour attribute added, the space around the writer's own <style>
// element (or, in a style sheet, its marked block at the end), or something else.

// A page as text, one character a byte, or as UTF-16 where a byte order mark says so: its
// colour values are ASCII either way, and no two different files read the same.
function pageText(bytes) {
    const utf16 = (bytes[0] === 0xff && bytes[1] === 0xfe) || (bytes[0] === 0xfe && bytes[1] === 0xff);
    if (!utf16 || bytes.length % 2 !== 0)
        return bytes.toString('latin1');
    const units = Buffer.from(bytes);
    if (units[0] === 0xfe)
        units.swap16();
    return units.toString('utf16le');
}

// Words (a colour value, a number with its unit, a name), and any other character alone:
// a value rewritten becomes one hunk, not a scatter of digits.
function tokens(text) {
    return [...text.matchAll(/[\w#.%+-]+|[^]/g)].map(match => ({ text: match[0], at: match.index }));
}

// Bounds the work on a page the writer got badly wrong: such a page fails anyway.
const MostTokensChanged = 2000;

// The hunks between `before` and `after` as { from, to, newFrom, newTo } character offsets,
// by Myers' shortest edit script over tokens; null when more than MostTokensChanged differ.
function hunks(before, after) {
    const a = tokens(before);
    const b = tokens(after);
    let start = 0;
    while (start < a.length && start < b.length && a[start].text === b[start].text)
        ++start;
    let endA = a.length;
    let endB = b.length;
    while (endA > start && endB > start && a[endA - 1].text === b[endB - 1].text) {
        --endA;
        --endB;
    }
    const n = endA - start;
    const m = endB - start;
    const same = (x, y) => a[start + x].text === b[start + y].text;
    const offset = MostTokensChanged + 1;
    const reach = new Int32Array(2 * offset + 1);
    const trace = [];
    let found = n === 0 && m === 0;
    for (let d = 0; d <= MostTokensChanged && !found; ++d) {
        trace.push(reach.slice(offset - d - 1, offset + d + 2));
        for (let k = -d; k <= d && !found; k += 2) {
            const down = k === -d || (k !== d && reach[offset + k - 1] < reach[offset + k + 1]);
            let x = down ? reach[offset + k + 1] : reach[offset + k - 1] + 1;
            let y = x - k;
            while (x < n && y < m && same(x, y)) {
                ++x;
                ++y;
            }
            reach[offset + k] = x;
            found = x >= n && y >= m;
        }
    }
    if (!found)
        return null;

    // Back from the end: the token pairs the script keeps, last first.
    const kept = [];
    let x = n;
    let y = m;
    for (let d = trace.length - 1; d > 0; --d) {
        const saved = trace[d];
        const at = k => saved[k + d + 1];
        const k = x - y;
        const previousK = k === -d || (k !== d && at(k - 1) < at(k + 1)) ? k + 1 : k - 1;
        const previousX = at(previousK);
        const previousY = previousX - previousK;
        while (x > previousX && y > previousY)
            kept.push([--x, --y]);
        x = previousX;
        y = previousY;
    }
    while (x > 0 && y > 0)
        kept.push([--x, --y]);
    kept.reverse();
    kept.push([n, m]);

    const charAt = (list, index, text) => (index < list.length ? list[index].at : text.length);
    const stretches = [];
    let [lastX, lastY] = [0, 0];
    for (const [keptX, keptY] of kept) {
        if (keptX > lastX || keptY > lastY)
            stretches.push({
                from: charAt(a, start + lastX, before), to: charAt(a, start + keptX, before),
                newFrom: charAt(b, start + lastY, after), newTo: charAt(b, start + keptY, after),
            });
        [lastX, lastY] = [keptX + 1, keptY + 1];
    }
    return stretches;
}

const isWordCharacter = character => /[\w#.%+-]/.test(character ?? '');

// The hunk widened to whole words on both sides, over text both pages share.
function toWords(hunk, before) {
    let { from, to, newFrom, newTo } = hunk;
    while (isWordCharacter(before[from - 1])) {
        --from;
        --newFrom;
    }
    while (isWordCharacter(before[to])) {
        ++to;
        ++newTo;
    }
    return { from, to, newFrom, newTo };
}

// The function call around [from, to) in `text`, as [start, end), or null.
function enclosingCall(text, from, to) {
    let depth = 0;
    let open = from - 1;
    for (; open >= 0; --open) {
        if (text[open] === ')')
            ++depth;
        else if (text[open] === '(' && depth-- === 0)
            break;
        else if (/[;{}<>"']/.test(text[open]))
            return null;
    }
    let name = open;
    while (name > 0 && /[\w-]/.test(text[name - 1]))
        --name;
    if (open < 0 || name === open)
        return null;
    depth = 0;
    for (let close = to; close < text.length; ++close) {
        if (text[close] === '(')
            ++depth;
        else if (text[close] === ')' && depth-- === 0)
            return [name, close + 1];
        else if (/[;{}<>"']/.test(text[close]))
            return null;
    }
    return null;
}

const BodyColourAttribute = /(bgcolor|text|link|alink|vlink)\s*=\s*("[^"]*"|'[^']*'|[^\s"'=<>`]+)/.source;
const SpaceThenAttributes = new RegExp(`^(\\s+${BodyColourAttribute})+$`, 'i');
const AttributesThenSpace = new RegExp(`^(${BodyColourAttribute}\\s+)+$`, 'i');

// Whether `inserted`, put at `at` in `after`, is BODY colour attributes added to the BODY
// start tag it stands in, apart from the attributes beside them.
function isAddedAttribute(after, at, inserted) {
    const apart = SpaceThenAttributes.test(inserted) || (AttributesThenSpace.test(inserted) && /\s/.test(after[at - 1]));
    return apart && /<body\b[^>]*$/i.test(after.slice(0, at));
}

// Where the insertion of `length` characters at `at` in `after`, slid, stands as BODY
// attributes added; undefined where it adds none.
function addsAttributes(after, at, length) {
    return slidings(after, at, length).find(place => isAddedAttribute(after, place, after.slice(place, place + length)));
}

// A hunk that replaces a value and adds attributes beside it, as the two: the attributes
// { at, length } in `after`, and the rest of the hunk; null when it adds none.
function splitAttributes(hunk, after) {
    for (let cut = hunk.newFrom; cut < hunk.newTo; ++cut) {
        const atEnd = addsAttributes(after, cut, hunk.newTo - cut);
        if (atEnd !== undefined)
            return { attributes: { at: atEnd, length: hunk.newTo - cut }, rest: { ...hunk, newTo: cut } };
        const atStart = addsAttributes(after, hunk.newFrom, cut + 1 - hunk.newFrom);
        if (atStart !== undefined)
            return { attributes: { at: atStart, length: cut + 1 - hunk.newFrom }, rest: { ...hunk, newFrom: cut + 1 } };
    }
    return null;
}

// An attribute value of HTML's legacy colour attributes, where any text but "transparent"
// stands for a colour, ends at [from, to) of `text`.
function isLegacyColourValue(text, from, to) {
    return /\b(bgcolor|text|link|alink|vlink|color)\s*=\s*["']?$/i.test(text.slice(Math.max(0, from - 40), from)) &&
           to > from && !/^\s*transparent\s*$/i.test(text.slice(from, to));
}

// Every place an insertion of `length` characters at `at` in `after` could equally stand:
// its text slides while the character it leaves behind is the one it takes in.
function slidings(after, at, length) {
    let first = at;
    while (first > 0 && after[first - 1] === after[first + length - 1])
        --first;
    const places = [first];
    for (let place = first; place + length < after.length && after[place] === after[place + length]; )
        places.push(++place);
    return places;
}

// The writer's own addition to `after`, cut out: the <style id="colourforge"> element of a
// page, or in a style sheet the block from the writer's first comment to the end.
function cutAddition(before, after, isStyleSheet) {
    if (isStyleSheet) {
        for (const comment of after.matchAll(/\/\*[^]*?\*\//g)) {
            if (/colou?r ?forge/i.test(comment[0]) && !before.includes(comment[0]))
                return { rest: after.slice(0, comment.index), at: comment.index, added: after.slice(comment.index) };
        }
        return null;
    }
    const own = /<style\b[^>]*\bid\s*=\s*["']?colourforge["'\s>][^]*?<\/style\s*>/gi;
    const found = [...after.matchAll(own)];
    if (found.length !== 1 || before.search(own) >= 0)
        return null;
    const [{ index, 0: element }] = found;
    return { rest: after.slice(0, index) + after.slice(index + element.length), at: index, added: element };
}

// What the writer changed in `before` to make `after`: { added, hunks }, where `added` is
// the writer's own element or block, and each hunk is { kind, before, after } with kind
// 'value' (a colour value replaced), 'attribute' (a BODY colour attribute added), 'space'
// (space next to the writer's addition) or 'other'. `isColour(texts)` answers, for each
// text, whether it reads as a colour; null hunks when the pages differ beyond measure.
async function changes(before, after, isStyleSheet, isColour) {
    const cut = cutAddition(before, after, isStyleSheet);
    const rest = cut ? cut.rest : after;
    const found = hunks(before, rest);
    if (!found)
        return { added: cut?.added, hunks: null };
    const textOf = hunk => ({ before: before.slice(hunk.from, hunk.to), after: rest.slice(hunk.newFrom, hunk.newTo) });

    const told = [];
    const replaced = [];
    for (const hunk of found) {
        const inserted = rest.slice(hunk.newFrom, hunk.newTo);
        const places = hunk.from === hunk.to ? slidings(rest, hunk.newFrom, inserted.length) : [];
        const nextToAddition = cut && /^\s+$/.test(inserted) &&
            places.some(place => place <= cut.at && cut.at <= place + inserted.length);
        const split = splitAttributes(hunk, rest);
        if (nextToAddition) {
            told.push({ kind: 'space', ...textOf(hunk) });
        } else if (split) {
            const { at, length } = split.attributes;
            told.push({ kind: 'attribute', before: '', after: rest.slice(at, at + length) });
            if (split.rest.from < split.rest.to || split.rest.newFrom < split.rest.newTo)
                replaced.push(split.rest);
        } else {
            replaced.push(hunk);
        }
    }

    // Hunks that share a word become one.
    const worded = [];
    for (const hunk of replaced.map(each => toWords(each, before))) {
        const last = worded[worded.length - 1];
        if (last && hunk.from <= last.to)
            Object.assign(last, { to: hunk.to, newTo: hunk.newTo });
        else
            worded.push(hunk);
    }

    // Each hunk read as a colour value, or else the call around it, widening until one
    // reads; a call read takes in the hunks inside it.
    const candidates = worded.map(hunk => {
        const tried = [hunk];
        for (let widened = hunk; (widened = widenToCall(widened, before, rest));)
            tried.push(widened);
        const value = widenToValue(tried[tried.length - 1], before, rest);
        return value ? [...tried, value] : tried;
    });
    // An attribute value may gain or lose its quotes.
    const unquoted = text => text.replace(/^(["'])([^]*)\1$/, '$2');
    const texts = [...new Set(candidates.flat().flatMap(hunk => Object.values(textOf(hunk)).map(unquoted)))];
    const answers = await isColour(texts);
    const readsAsColour = new Map(texts.map((text, index) => [text, answers[index]]));
    let readTo = -1;
    worded.forEach((hunk, index) => {
        if (hunk.from < readTo)
            return;
        const reading = candidates[index].find(candidate => readsAsColour.get(unquoted(textOf(candidate).after)) &&
            (readsAsColour.get(unquoted(textOf(candidate).before)) || isLegacyColourValue(before, candidate.from, candidate.to)));
        if (!reading)
            return told.push({ kind: 'other', ...textOf(hunk) });
        readTo = reading.to;
        told.push({ kind: 'value', ...textOf(reading) });
    });
    return { added: cut?.added, hunks: told };
}

// The hunk widened to the function call around it, in both pages, or null.
function widenToCall(hunk, before, after) {
    const old = enclosingCall(before, hunk.from, hunk.to);
    const shift = hunk.newFrom - hunk.from;
    const written = enclosingCall(after, hunk.newFrom, hunk.newTo);
    if (!old || !written || written[0] !== old[0] + shift)
        return null;
    return { from: old[0], to: old[1], newFrom: written[0], newTo: written[1] };
}

// Where a value of a declaration or an attribute ends, on either side; a comment ends one
// too, as the writer keeps the comments beside a value.
const ValueEnd = /[;:{}!"'<>=\n]|\/\*|\*\//;

// The hunk widened to the whole value around it, its space left out, in both pages; null
// when that is the hunk.
function widenToValue(hunk, before, after) {
    const startOf = (text, from) => {
        let start = from;
        while (start > 0 && !ValueEnd.test(text.slice(start - 2, start)) && !ValueEnd.test(text[start - 1]))
            --start;
        while (/\s/.test(text[start]) && start < from)
            ++start;
        return start;
    };
    const endOf = (text, to) => {
        let end = to;
        while (end < text.length && !ValueEnd.test(text.slice(end, end + 2)))
            ++end;
        while (end > to && /\s/.test(text[end - 1]))
            --end;
        return end;
    };
    const from = startOf(before, hunk.from);
    const widened = { from, to: endOf(before, hunk.to), newFrom: hunk.newFrom - (hunk.from - from), newTo: endOf(after, hunk.newTo) };
    const same = widened.from === hunk.from && widened.to === hunk.to && widened.newTo === hunk.newTo;
    return same ? null : widened;
}

module.exports = { pageText, changes };

/*
 * Feeds pages with style sheets to the PageColourCases tests, to pin down which selectors match
 * the html element, the body and a link. A case holds a name, the page's text and five expected
 * colours: background, body text, link, active link and visited link, with "" where no rule sets
 * one. A selector is thus judged by the colour it lets through, and a case of a selector that must
 * fail expects "" or the colour of a competing rule. The three suites go from single selectors
 * through positions among siblings to whole element trees.
 */
#include "pagecases.h"

INSTANTIATE_TEST_SUITE_P(
    Selectors, PageColourCases,
    testing::Values(
        PageCase{"class_of_the_body",
                 R"(<body class="page dark"><style>body.dark { color: red }</style>)",
                 {"", "FF0000", "", "", ""}},
        PageCase{"id_of_html_with_its_background_shown",
                 "<html id=top><style>#top { background: navy }</style><body>",
                 {"000080", "", "", "", ""}},
        PageCase{"attribute_of_html",
                 R"(<html data-theme="dark"><style>[data-theme=dark] body { color: white }</style><body>)",
                 {"", "FFFFFF", "", "", ""}},
        PageCase{"attribute_word",
                 R"(<body class="a b"><style>[class~=b] { color: red }</style>)",
                 {"", "FF0000", "", "", ""}},
        PageCase{"attribute_dash_prefix",
                 R"(<html lang="en-GB"><style>[lang|=en] { color: red }</style><body>)",
                 {"", "FF0000", "", "", ""}},
        PageCase{
            "attribute_start_end_and_part",
            R"(<body data-x="abcdef"><style>[data-x^=ab][data-x$=ef][data-x*=cd] { color: red }</style>)",
            {"", "FF0000", "", "", ""}},
        PageCase{"attribute_case_flag",
                 R"(<body data-x="Dark"><style>[data-x=dark i] { color: red }</style>)",
                 {"", "FF0000", "", "", ""}},
        PageCase{"attribute_string_with_a_hex_escape",
                 R"(<body data-x="Ab"><style>body[data-x="\41 b"] { color: red }</style>)",
                 {"", "FF0000", "", "", ""}},
        PageCase{"class_is_case_sensitive",
                 R"(<!DOCTYPE html><body class="Dark"><style>.dark { color: red }</style>)",
                 {"", "", "", "", ""}},
        PageCase{
            "root_colour_inherited", "<style>:root { color: red }</style><body>", {"", "FF0000", "", "", ""}},
        PageCase{"child_and_descendant",
                 "<style>html > body { color: red } body a { color: blue } html > a { color: lime }</style>",
                 {"", "FF0000", "0000FF", "0000FF", "0000FF"}},
        PageCase{"where_counts_nothing",
                 "<body id=x><style>:where(body#x) { color: red } body { color: blue }</style>",
                 {"", "0000FF", "", "", ""}},
        PageCase{"is_counts_its_highest",
                 "<body id=x><style>:is(#x, p) { color: red } body.c { color: blue }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"not", "<style>body:not(.dark) { color: red }</style><body>", {"", "FF0000", "", "", ""}},
        PageCase{
            "link_states",
            "<style>a:any-link { color: red } a:visited { color: blue } a:active { color: lime }</style>",
            {"", "", "FF0000", "00FF00", "0000FF"}},
        PageCase{"link_colours_an_active_link",
                 "<style>a:link { color: red }</style>",
                 {"", "", "FF0000", "FF0000", ""}},
        PageCase{"active_rule_after_link_wins",
                 "<style>a:link { color: red } a:active { color: blue }</style>",
                 {"", "", "FF0000", "0000FF", ""}},
        PageCase{"link_rule_after_active_wins",
                 "<style>a:active { color: blue } a:link { color: red }</style>",
                 {"", "", "FF0000", "FF0000", ""}},
        PageCase{"specificity_over_order",
                 R"(<body class="c"><style>body.c { color: red } body { color: blue }</style>)",
                 {"", "FF0000", "", "", ""}},
        PageCase{"unknown_pseudo_class_drops_the_rule",
                 "<style>body, a:-moz-any-link { color: red }</style>",
                 {"", "", "", "", ""}},
        PageCase{"is_forgives_what_it_does_not_know",
                 "<style>:is(body, :unknown) { color: red }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"pseudo_element_is_not_the_element",
                 "<style>body::before { color: red } a::after { color: red }</style>",
                 {"", "", "", "", ""}},
        PageCase{
            "universal", "<style>* { color: red }</style>", {"", "FF0000", "FF0000", "FF0000", "FF0000"}},
        PageCase{"escaped_class",
                 R"(<body class="md:dark"><style>.md\:dark { color: red }</style>)",
                 {"", "FF0000", "", "", ""}},
        PageCase{"an_id_is_a_name_not_any_hash",
                 R"(<body id=1a><style>#\31 a { color: red } #1a, #- { color: blue }</style>)",
                 {"", "FF0000", "", "", ""}},
        PageCase{"attribute_case_flag_escaped",
                 R"(<body data-x="Dark"><style>[data-x=dark \69] { color: red }</style>)",
                 {"", "FF0000", "", "", ""}},
        PageCase{"escaped_space_at_the_end_of_a_name",
                 R"(<style>body, a\ { color: red }</style>)",
                 {"", "FF0000", "", "", ""}},
        PageCase{"comments_are_not_whitespace",
                 "<body class=x><style>html/**/body { color: red } body/**/.x { background: navy }</style>",
                 {"000080", "", "", "", ""}},
        PageCase{"cdc_is_no_name",
                 "<style>body { color: blue } body, a --> b { color: red }</style>",
                 {"", "0000FF", "", "", ""}}),
    Name);

// The link is added at the end of the body, as a browser's probe adds it.
INSTANTIATE_TEST_SUITE_P(
    SiblingsAndPositions, PageColourCases,
    testing::Values(
        PageCase{"link_first_child_of_an_empty_body",
                 "<style>body > a:first-child { color: red }</style><body>",
                 {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{"link_first_child_of_a_style_sheet_page",
                 "body > a:only-child:nth-child(1) { color: red }",
                 {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{"head_elements_leave_the_body_empty",
                 "<link rel=icon href=i.png><meta charset=utf-8><title>t</title><style>a:first-child "
                 "{ color: red }</style><body>",
                 {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{"text_alone_leaves_the_link_first",
                 "<title>t</title><style>a:first-child { color: red }</style>Only text",
                 {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{"table_tags_outside_a_table_make_no_element",
                 "<style>a:first-child { color: red }</style><body><td>cell</td><tr><caption>",
                 {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{
            "noscript_in_the_head_is_text",
            "<title>t</title><style>a:first-child { color: red }</style><noscript><p>x</p></noscript><body>",
            {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{"link_after_the_bodys_elements",
                 "<style>a:first-child, a:only-child, a:nth-child(1) { color: red }</style><body><p>text</p>",
                 {"", "", "", "", ""}},
        PageCase{"style_element_in_the_body_comes_first",
                 "<body><style>a:first-child { color: red }</style>",
                 {"", "", "", "", ""}},
        PageCase{"element_before_any_body_tag_begins_the_body",
                 "<div></div><style>a:first-child { color: red }</style><body>",
                 {"", "", "", "", ""}},
        PageCase{
            "link_always_last",
            "<style>a:last-child:last-of-type:nth-last-child(1):nth-last-of-type(odd) { color: red }</style>"
            "<body><p>text</p>",
            {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{"link_first_of_type_without_an_a_in_the_body",
                 "<style>a:first-of-type:only-of-type { color: red }</style><body><p>text</p>",
                 {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{"a_of_the_body_comes_before_the_link",
                 "<style>a:first-of-type, a:nth-of-type(1) { color: red }</style><body><a href=x>x</a>",
                 {"", "", "", "", ""}},
        PageCase{"link_without_siblings_before_it",
                 "<style>head + a, body ~ a, * + a, * ~ a { color: red }</style>",
                 {"", "", "", "", ""}},
        PageCase{"body_after_head",
                 "<style>head + body { background: navy } head ~ body { color: red } "
                 "body:last-child:nth-child(2):first-of-type:only-of-type a { color: lime }</style>",
                 {"000080", "FF0000", "00FF00", "00FF00", "00FF00"}},
        PageCase{"body_not_first",
                 "<style>body:first-child, body:only-child, body:nth-child(1), html + body, html ~ body "
                 "{ color: red }</style>",
                 {"", "", "", "", ""}},
        PageCase{"root_first_last_and_only",
                 "<style>html:first-child:last-child:only-child:first-of-type body { color: red }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{
            "forms_that_hold_the_second",
            "<style>body:nth-child(even):nth-child(2N):nth-child(-n+3):nth-child(n + 2):nth-child( 3n - 1 )"
            ":nth-child(+2):nth-child(-2n+4) { color: red }</style>",
            {"", "FF0000", "", "", ""}},
        PageCase{
            "forms_read_as_tokens_that_hold_the_second",
            R"(<style>body:nth-child(\65 ven):nth-child(2\6e):nth-child(-\6e+2):nth-child(2 \6f f head, )"
            R"(body):nth-child(2 of*) { color: red }</style>)",
            {"", "FF0000", "", "", ""}},
        PageCase{"forms_that_miss_the_second",
                 "<style>body:nth-child(odd), body:nth-child(3n), body:nth-child(-n+1), body:nth-child(n+3), "
                 "body:nth-child(0n+1), body:nth-last-child(2) { color: red }</style>",
                 {"", "", "", "", ""}},
        PageCase{"malformed_forms_drop_the_rule",
                 "<style>body, a:nth-child(2 n) { color: red } body, a:nth-child(+ 2) { color: red } "
                 "body, a:nth-child(n5) { color: red } body, a:nth-child(2n+) { color: red } "
                 "body, a:nth-child(1 of) { color: red } body, a:nth-of-type(1 of a) { color: red } "
                 "body, a:nth-child(1of a) { color: red }</style>",
                 {"", "", "", "", ""}},
        PageCase{"of_counts_only_what_it_names",
                 "<style>body:nth-child(1 of body) { color: red } body:nth-child(2 of head, body) a "
                 "{ color: lime }</style>",
                 {"", "FF0000", "00FF00", "00FF00", "00FF00"}},
        PageCase{"of_adds_its_specificity",
                 "<body id=x><style>body:nth-child(1 of #x) { color: red } body#x { color: blue }</style>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"empty_never_holds",
                 "<style>html:empty, body:empty, a:empty { color: red }</style>",
                 {"", "", "", "", ""}}),
    Name);

// Selectors see the page's elements as HTML builds them, the added link last in the body.
INSTANTIATE_TEST_SUITE_P(
    ElementTree, PageColourCases,
    testing::Values(
        PageCase{"root_has_a_checked_checkbox",
                 "<!DOCTYPE html><style>:root:has(#dark:checked) body { background: #222222 }</style>"
                 "<body><label><input type=checkbox id=dark checked> Dark</label>",
                 {"222222", "", "", "", ""}},
        PageCase{"an_unchecked_checkbox_is_not_checked",
                 "<!DOCTYPE html><style>:root:has(#dark:checked) body { background: #222222 }</style>"
                 "<body><input type=checkbox id=dark><input type=text id=dark checked>",
                 {"", "", "", "", ""}},
        PageCase{
            "fieldset_disables_all_but_its_first_legend",
            "<!DOCTYPE html><style>body:has(#b:disabled):has(#a:enabled):has(#c:disabled) { color: red "
            "}</style><body><fieldset disabled><legend><input id=a></legend><legend><input id=c></legend>"
            "<div><input id=b></div></fieldset>",
            {"", "FF0000", "", "", ""}},
        PageCase{"an_element_without_children_or_text_is_empty",
                 "<!DOCTYPE html><style>body:has(#e:empty):not(:has(#f:empty)) { color: red }</style>"
                 "<body><div id=e><!-- a comment --></div><div id=f>text</div>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"link_follows_the_bodys_last_element",
                 "<!DOCTYPE html><body><p>x</p><style>p + style + a { color: red }</style>",
                 {"", "", "FF0000", "FF0000", "FF0000"}},
        PageCase{"siblings_counted_from_the_end_include_the_link",
                 "<!DOCTYPE html><body><p id=a>a</p><p id=b>b</p><style>body:has(#b:nth-last-child(3)) { "
                 "color: red } body:has(#a:nth-last-of-type(2)) { background: navy }</style>",
                 {"000080", "FF0000", "", "", ""}},
        PageCase{"has_looks_at_every_depth",
                 "<!DOCTYPE html><style>html:has(main article > p a.more) body { color: red }</style>"
                 "<main><article><p>Text <a class=more href=x>more</a></article></main>",
                 {"", "FF0000", "", "", ""}},
        PageCase{"an_element_in_a_template_is_not_in_the_page",
                 "<!DOCTYPE html><style>body:has(.hidden) { color: red }</style>"
                 "<template><p class=hidden>x</p></template>",
                 {"", "", "", "", ""}},
        PageCase{"the_pages_own_links_are_links",
                 "<!DOCTYPE html><style>body:has(a:link):has(area:any-link) { color: red }</style>"
                 "<a href=x>x</a><map><area href=y></map>",
                 {"", "FF0000", "", "", ""}},
        PageCase{
            "a_deep_chain_of_ancestors_is_matched_without_trying_every_choice",
            "<!DOCTYPE html><style>html:has(.y div div div div div div div div p) body { color: red } "
            "html:has(.x div div div div div div div div p) body { background: navy }</style><body class=x>" +
                [] {
                    // Built by a lambda called on the spot, since 400 tags are too many to write
                    // out; the literals before it join first and the string is added to them. The
                    // body has class x and nothing has class y, so the red rule must fail and the
                    // navy one hold. Both ask for eight nested div steps between the class and the
                    // p. Eight out of 400 ancestors can be chosen in more than 10^16 ways, and
                    // with .y absent a matcher that tried each choice before giving up would not
                    // finish in useful time.
                    std::string nested;
                    // No div is closed, so each one becomes the child of the one before it and the
                    // chain is 400 deep. Closing them would make them siblings, and neither rule
                    // would then find eight divs above the p. The depth must stay at eight or more
                    // for the navy rule to match, and far above that for the number of choices to
                    // matter.
                    for (int depth = 0; depth < 400; ++depth)
                        nested += "<div>";
                    // The p goes innermost, with all 400 divs as its ancestors, because it is the
                    // element at which both :has() selectors end. It needs no end tag: the end of
                    // the page closes it and the divs.
                    return nested + "<p>";
                }(),
            {"000080", "", "", "", ""}},
        PageCase{"a_drop_down_selects_its_last_selected_or_first_enabled_option",
                 "<!DOCTYPE html><style>body:has(#b:checked):not(:has(#a:checked)) { color: red } "
                 "body:has(#d:checked):has(#f:checked):not(:has(#e:checked)) { background: navy }</style>"
                 "<select><option id=a selected>a<option id=b selected>b</select>"
                 "<select><option id=c disabled>c<option id=d>d</select>"
                 "<select multiple><option id=e>e<option id=f selected>f</select>",
                 {"000080", "FF0000", "", "", ""}},
        PageCase{
            "default_indeterminate_and_placeholder_shown",
            "<!DOCTYPE html><style>body:has(#send:default):not(:has(#other:default)) { color: red } "
            "body:has(#r1:indeterminate):not(:has(#r3:indeterminate)) { background: navy } "
            "body:has(#q:placeholder-shown):not(:has(#v:placeholder-shown)) a { color: green }</style>"
            "<form><button type=button id=other>x</button><button id=send>Send</button><button>2</button>"
            "<input type=radio name=g id=r1><input type=radio name=h id=r2 checked><input type=radio "
            "name=h id=r3><input id=q placeholder=Search><input id=v placeholder=Search value=x></form>",
            {"000080", "FF0000", "008000", "008000", "008000"}},
        PageCase{
            "validity_of_controls_the_markup_fills_in",
            "<!DOCTYPE html><style>body:has(#a:invalid):has(#b:valid):has(#c:valid):not(:has(#d:valid, "
            "#d:invalid)) { color: red } body:has(form:invalid):has(fieldset:valid) { background: navy } "
            "body:has(select:invalid):has(#e:valid):has(#f:invalid) a { color: green }</style>"
            "<form><fieldset><input id=b value=x></fieldset><input id=a required></form>"
            "<input id=c type=checkbox><input id=d readonly required><select required><option "
            "value=''>Choose<option>A</select><input id=e type=email multiple value='a@b.c, d@e'>"
            "<input id=f type=email value='a@b..c'>",
            {"000080", "FF0000", "008000", "008000", "008000"}},
        PageCase{"svg_names_match_without_case",
                 "<!DOCTYPE html><style>body:has(foreignObject) { color: red } body:has(foreignobject) { "
                 "background: navy }</style><svg><foreignObject></foreignObject></svg>",
                 {"000080", "FF0000", "", "", ""}},
        PageCase{
            "required_and_optional",
            "<!DOCTYPE html><style>body:has(#a:required):has(#b:optional):has(p:not(:optional)) { color: "
            "red }</style><input id=a required><select id=b></select><p>",
            {"", "FF0000", "", "", ""}}),
    Name);

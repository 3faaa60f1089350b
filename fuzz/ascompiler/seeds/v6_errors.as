function (a { return ; } ) }
"unterminated
/* comment
